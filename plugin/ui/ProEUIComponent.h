// ProEUIComponent: one component of a host UI dialog, reached by the dialog's name and its own.
// Each kind holds the value its dialog works with and moves it between that value and the host.
#pragma once

class ProEUIDialog;

class ProEUIComponent {
 public:
  // `name` is the component's name in the dialog's resource; a literal, not copied.
  ProEUIComponent(ProEUIDialog* owner, const char* name) : owner(owner), name(name) {}

  // Nonzero: reads the host's state into the value; zero: writes the value to the host. A read
  // whose host call fails leaves the value as it was. Returns 1 (an input panel whose read
  // failed returns 0).
  virtual int updateData(int fromUI) = 0;
  // Nonzero enables the component (a panel becomes editable), zero disables it.
  virtual int enable(int on) = 0;

  const char* getName() const { return name; }

 protected:
  // Components are members of their dialogs, never deleted through this base.
  ~ProEUIComponent() = default;
  const char* dialogName() const;

  ProEUIDialog* owner;
  const char* name;
};
