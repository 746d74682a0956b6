// How a control library serves the class library's control container: the container loads the
// library found for a class id and asks its exported `vex_create_control` for a control of that
// id; the control answers dispatch calls and raises events through the site it was given.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "vexmfc/message_map.h"

class CWnd;

namespace vexmfc {

// The container's side: where the control's events go (to the parent window's event sink map).
class ControlSite {
 public:
  virtual void fireEvent(DISPID id, const std::vector<Variant>& arguments) = 0;

 protected:
  ~ControlSite() = default;
};

// One control instance.
class HostedControl {
 public:
  virtual ~HostedControl() = default;
  // Carries out one dispatch call of kind DISPATCH_METHOD, DISPATCH_PROPERTYGET or
  // DISPATCH_PROPERTYPUT. S_OK, with *result filled for a get; DISP_E_EXCEPTION with *error
  // describing why the control refused; DISP_E_MEMBERNOTFOUND for an id it does not have.
  virtual HRESULT invoke(DISPID id, WORD kind, const std::vector<Variant>& arguments,
                         Variant* result, std::string* error) = 0;
};

// The site the container gives each control it hosts: events go to the parent window.
class ControlSiteImpl final : public ControlSite {
 public:
  explicit ControlSiteImpl(CWnd* control) : control_(control) {}
  void fireEvent(DISPID id, const std::vector<Variant>& arguments) override;

 private:
  CWnd* control_;
};

// The library's entry: a new control for the class id, or null when it serves no such class.
using CreateHostedControl = HostedControl* (*)(const CLSID* clsid, ControlSite* site);
inline constexpr const char kCreateControlSymbol[] = "vex_create_control";

// The text form of a class id, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case.
std::string clsidText(const CLSID& clsid);

}  // namespace vexmfc
