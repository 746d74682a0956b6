// The viewer control as the converter hosts it: open (16) a viewer file, its name (1), save as
// (18) a `.zip` or self-viewing `.exe` package by the target's extension, close (53), the
// properties 13 and 14, and event 3 after each open. Calls are logged to VEXTRA_CONTROL_LOG and
// can be made to fail per call ("ViewerControl.<call>"); refusals are dispatch errors.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vexmfc/control_site.h>
#include <vexwin/paths.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "PackageWriter.h"
#include "WholeFile.h"
#include "vex_control.h"

namespace vexview {
namespace {

// {5A1B7C3E-2D4F-4E8A-9B6C-0F1E2D3C4B5A}
constexpr CLSID kViewerClassId = {0x5A1B7C3E, 0x2D4F, 0x4E8A,
                                  {0x9B, 0x6C, 0x0F, 0x1E, 0x2D, 0x3C, 0x4B, 0x5A}};

// The first four bytes of a binary glTF file. open also reads a 32-bit total length at byte 8, so
// a file needs at least 12 bytes to be taken as glTF.
constexpr char kGlbMagic[4] = {'g', 'l', 'T', 'F'};
// A file counts as sealed when it starts with these eight bytes and has at least one byte more.
// Nothing past the prefix is checked here.
constexpr char kSealedMagic[8] = {'V', 'X', 'S', 'E', 'A', 'L', 'E', 'D'};
// Looked for in libraryFolder(), beside this library; saveAs hands its full path to
// writeSelfViewingPackage for .exe targets.
constexpr char kStubName[] = "vexview-stub.exe";

// Opens, appends one line and closes on each call, so no descriptor is held between calls. An
// unset or empty variable, or a failed open, drops the line silently.
void logCall(const std::string& line) {
  const char* path = std::getenv("VEXTRA_CONTROL_LOG");
  if (!path || !*path) return;
  int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  std::string text = line + "\n";
  (void)!::write(fd, text.data(), text.size());
  ::close(fd);
}

// Adds quotes without escaping, so a quote inside the text shows as it is in the log.
std::string quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// A missing argument reads as empty text here and as 0 in numberArg rather than failing, so a call
// with fewer arguments is logged and handled with those defaults.
std::string textArg(const std::vector<vexmfc::Variant>& a, size_t i) {
  return i < a.size() ? a[i].text : std::string();
}

long numberArg(const std::vector<vexmfc::Variant>& a, size_t i) {
  return i < a.size() ? a[i].number : 0;
}

// Compares the last strlen(tail) bytes ignoring ASCII case: "Out.ZIP" matches ".zip". Text shorter
// than the tail never matches.
bool endsWithNoCase(const std::string& text, const char* tail) {
  size_t n = std::strlen(tail);
  return text.size() >= n && strncasecmp(text.c_str() + text.size() - n, tail, n) == 0;
}

// The folder of this library, where the package stub lies.
std::string libraryFolder() {
  // dladdr on logCall's own address names the shared object holding this code. With no answer, or
  // a path with no slash, the current folder "." is used.
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&logCall), &info) || !info.dli_fname) return ".";
  std::string path = info.dli_fname;
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Holds at most one loaded file: open replaces path, name and bytes, saveAs packs them, and close
// drops them. property13_ and property14_ are only stored and handed back.
class ViewerControl : public vexmfc::HostedControl {
 public:
  explicit ViewerControl(vexmfc::ControlSite* site) : site_(site) {}

  // A member is served only for the kind listed. Any other kind breaks out to the list below; a
  // property put to member 1, for example, then returns S_OK and stores nothing.
  HRESULT invoke(DISPID id, WORD kind, const std::vector<vexmfc::Variant>& a,
                 vexmfc::Variant* result, std::string* error) override {
    switch (id) {
      case 16:
        if (kind == DISPATCH_METHOD) return open(a, error);
        break;
      case 18:
        if (kind == DISPATCH_METHOD) return saveAs(a, error);
        break;
      case 53:
        if (kind == DISPATCH_METHOD) return close(a, error);
        break;
      case 1:
        if (kind == DISPATCH_PROPERTYGET) {
          result->type = VT_BSTR;
          result->text = loadedPath_;
          return S_OK;
        }
        break;
      case 13:
      case 14:
        if (kind == DISPATCH_PROPERTYPUT) {
          // The put is logged before it is stored; a missing argument stores 0.
          logCall(std::to_string(id) + " := " + std::to_string(numberArg(a, 0)));
          (id == 13 ? property13_ : property14_) = numberArg(a, 0);
          return S_OK;
        }
        if (kind == DISPATCH_PROPERTYGET) {
          result->type = VT_I4;
          result->number = id == 13 ? property13_ : property14_;
          return S_OK;
        }
        break;
      default:
        break;
    }
    // The other members the wrapper offers are answered empty.
    for (DISPID known : {1, 2, 3, 11, 15, 17, 28, 29, 54, 9997, 9998})
      if (id == known) return S_OK;
    *error = "no member " + std::to_string(id);
    // Ids neither handled nor listed end here, with the id in the error text.
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  // An injected failure of the call: a status refuses it, 0 makes it do nothing.
  bool injected(const char* call, HRESULT* status, std::string* error) {
    // vexctl::injected says whether a failure is set for this call name and with what code. Code 0
    // yields S_OK without doing the call; any other code yields DISP_E_EXCEPTION. Both cases
    // return true, so the caller returns the status at once.
    int code = 0;
    if (!vexctl::injected(call, &code)) return false;
    if (code == 0) {
      *status = S_OK;
    } else {
      *status = DISP_E_EXCEPTION;
      *error = std::string(call) + " failed (injected status " + std::to_string(code) + ")";
    }
    return true;
  }

  // Every refusal is DISP_E_EXCEPTION with "path: reason". The right side is built before the
  // assignment, so *error may itself be passed as the reason.
  HRESULT refuse(const std::string& path, const std::string& reason, std::string* error) {
    *error = path + ": " + reason;
    return DISP_E_EXCEPTION;
  }

  HRESULT open(const std::vector<vexmfc::Variant>& a, std::string* error) {
    std::string path = textArg(a, 0);
    // Logging comes before the injection check, so injected failures are logged too.
    logCall("open " + quoted(path) + ", " + std::to_string(numberArg(a, 1)) + ", " +
            std::to_string(numberArg(a, 2)) + ", " + std::to_string(numberArg(a, 3)) + ", " +
            quoted(textArg(a, 4)));
    HRESULT status = S_OK;
    if (injected("ViewerControl.open", &status, error)) return status;
    std::string posix;
    // Any mapping failure is reported as "no such file", whatever Windows error it carries.
    if (!vexwin::toPosixPath(path, &posix, nullptr)) return refuse(path, "no such file", error);
    // A folder opens as a stream but throws when read: it is refused first.
    struct stat info {};
    // A failing stat is not refused here; readWholeFile then decides between missing and
    // unreadable.
    if (stat(posix.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
      return refuse(path, "a folder, not a file", error);
    std::string bytes;
    switch (readWholeFile(posix, &bytes)) {
      case WholeFileRead::kNotOpened:
        return refuse(path, "no such file", error);
      case WholeFileRead::kFailed:
        return refuse(path, "cannot be read", error);
      case WholeFileRead::kRead:
        break;
    }
    // Bytes 8..11 must equal the file size exactly: a 100-byte file that declares 96 is refused as
    // cut or padded.
    bool glb = bytes.size() >= 12 && std::memcmp(bytes.data(), kGlbMagic, 4) == 0;
    if (glb) {
      std::uint32_t declared = 0;
      std::memcpy(&declared, bytes.data() + 8, 4);
      if (declared != bytes.size()) return refuse(path, "a cut or padded viewer file", error);
    }
    // The test is strictly greater, so a file of exactly the eight magic bytes is refused as not a
    // viewer file.
    bool sealed = bytes.size() > sizeof kSealedMagic &&
                  std::memcmp(bytes.data(), kSealedMagic, sizeof kSealedMagic) == 0;
    if (!glb && !sealed) return refuse(path, "not a viewer file", error);
    // A protected file opens as it is: it is packed sealed, its password never asked for.
    loadedPath_ = path;
    loadedBytes_ = std::move(bytes);
    size_t slash = path.find_last_of("\\/");
    // The name after the last '\' or '/': "C:\models\part.glb" gives "part.glb", the entry name
    // used in the package.
    loadedName_ = slash == std::string::npos ? path : path.substr(slash + 1);
    // Event 3 fires after the state is updated and carries the path as text.
    site_->fireEvent(3, {vexmfc::Variant{VT_BSTR, path, 0, nullptr}});
    return S_OK;
  }

  HRESULT saveAs(const std::vector<vexmfc::Variant>& a, std::string* error) {
    std::string target = textArg(a, 0);
    logCall("save as " + quoted(target) + ", " + std::to_string(numberArg(a, 1)) + ", " +
            quoted(textArg(a, 2)));
    HRESULT status = S_OK;
    if (injected("ViewerControl.saveAs", &status, error)) return status;
    // Checked after logging and injection; with nothing open, the refusal names the target.
    if (loadedPath_.empty()) return refuse(target, "nothing is open to save", error);
    bool zip = endsWithNoCase(target, ".zip");
    if (!zip && !endsWithNoCase(target, ".exe"))
      return refuse(target, "a package is a .zip or an .exe", error);
    std::string posix;
    DWORD code = 0;
    // Any mapping failure of the target is reported as "no such folder".
    if (!vexwin::toPosixPath(target, &posix, &code)) return refuse(target, "no such folder", error);
    // GetLastError is read at once after the failed call. Only ERROR_PATH_NOT_FOUND is refused, so
    // a target that does not exist yet goes on to be written.
    DWORD attributes = GetFileAttributesA(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      if (attributes & FILE_ATTRIBUTE_DIRECTORY) return refuse(target, "is a folder", error);
      if (attributes & FILE_ATTRIBUTE_READONLY) return refuse(target, "is read-only", error);
    } else if (GetLastError() == ERROR_PATH_NOT_FOUND) {
      return refuse(target, "its folder does not exist", error);
    }
    // The folder must take a new file (win32 rules: its owner may write to it).
    std::string folder = target.substr(0, target.find_last_of("\\/") + 1);
    char probe[MAX_PATH + 16] = {};
    // With uUnique 0 the call makes a new file named with the "vxp" prefix; a zero result means
    // the folder takes no new file.
    if (GetTempFileNameA(folder.empty() ? "." : folder.c_str(), "vxp", 0, probe) == 0)
      return refuse(target, "its folder cannot be written", error);
    // The probe is the control's own: removed directly, so that a delete the program fails
    // (or makes throw) never leaves it beside the user's package.
    std::string probePosix;
    if (vexwin::toPosixPath(probe, &probePosix, nullptr)) ::unlink(probePosix.c_str());
    // The writers get the POSIX target. On failure their *error becomes the reason that refuse
    // prefixes with the target.
    bool written = zip ? writeZipPackage(posix, loadedName_, loadedBytes_, error)
                       : writeSelfViewingPackage(posix, libraryFolder() + "/" + kStubName,
                                                 loadedName_, loadedBytes_, error);
    if (!written) return refuse(target, *error, error);
    return S_OK;
  }

  HRESULT close(const std::vector<vexmfc::Variant>& a, std::string* error) {
    // Only the first argument is logged; close takes no others into account.
    logCall("close " + quoted(textArg(a, 0)));
    HRESULT status = S_OK;
    if (injected("ViewerControl.close", &status, error)) return status;
    loadedPath_.clear();
    loadedName_.clear();
    loadedBytes_.clear();
    // clear keeps the buffer's capacity; shrink_to_fit asks for the memory of a large file to be
    // given back.
    loadedBytes_.shrink_to_fit();
    return S_OK;
  }

  // Not owned by the control; open fires its event through it.
  vexmfc::ControlSite* site_;
  std::string loadedPath_;
  std::string loadedName_;
  std::string loadedBytes_;
  long property13_ = 0;
  long property14_ = 0;
};

}  // namespace
}  // namespace vexview

// Exported with C linkage and default visibility so the host can find it by name. Returns null for
// a null class id or site, an injected failure or another class id. Otherwise the caller gets a
// new control.
extern "C" __attribute__((visibility("default"))) vexmfc::HostedControl* vex_create_control(
    const CLSID* clsid, vexmfc::ControlSite* site) {
  int status = 0;
  if (!clsid || !site || vexctl::injected("ViewerControl.create", &status)) return nullptr;
  // Compares all 16 bytes of the class id.
  if (std::memcmp(clsid, &vexview::kViewerClassId, sizeof(CLSID)) != 0) return nullptr;
  return new vexview::ViewerControl(site);
}
