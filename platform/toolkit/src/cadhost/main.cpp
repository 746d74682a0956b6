// cadhost: the simulated CAD host program. Starts as the real host does (registration file,
// plug-in load, the toolkit's start-up with the '+' arguments), opens models, runs menu
// commands, and at exit unloads the plug-in so its static destructors run.
#include <ProArray.h>
#include <ProToolkitDll.h>
#include <dlfcn.h>
#include <unistd.h>
#include <vex_control.h>
#include <vexwin/paths.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "cadhost/PluginArguments.h"
#include "cadhost/Registration.h"
#include "host/Session.h"
#include "host/Text.h"
#include "drawing/DrawingCreations.h"
#include "drawing/DrawingSummary.h"
#include "part/ModelSummary.h"
#include "ui/DialogHost.h"

namespace {

// Exit codes of the host's own failures; publish results (-1..3) pass through unchanged
// (modulo 256), so these stay clear of them.
constexpr int kExitUsage = 64;
constexpr int kExitRegistration = 65;
constexpr int kExitPluginMissing = 66;
constexpr int kExitPluginEntry = 67;
constexpr int kExitStartupFailed = 68;
constexpr int kExitCommandFailed = 69;
constexpr int kExitOpenFailed = 70;
constexpr int kExitScript = 71;
constexpr int kExitTaskMissing = 72;
constexpr int kExitCommandShowedError = 73;

// The exit codes listed here are the kExit* constants above, plus start-up and task results passed
// through as their low byte.
const char kHelp[] = R"(usage: cadhost [options] [plug-in arguments ...]

Starts the simulated CAD host: reads the registration file, loads the plug-in it names,
runs the toolkit's start-up (user_initialize_plus -> the plug-in's user_initialize) with the
plug-in arguments, opens models, runs menu commands, then unloads the plug-in (user_terminate,
static destructors) and exits. Ending the host from the plug-in (headless publishing) skips
--open and --command.

options:
  --registration FILE  the registration file (default: protk.dat beside cadhost)
  --ui-script FILE     UI script playing the user (dialogs, prompts, message boxes)
  --open MODEL         load a model file and show it in a new current window (repeatable)
  --command NAME       run a menu command by its action name after start-up (repeatable)
  --task FUNCTION      after the commands, run a task the plug-in exports (as a J-Link program
                       does through the host's task interface); the exit code is its result
  --task-arg L=VALUE   a string argument labelled L for the task (repeatable); an absolute
                       POSIX path as VALUE becomes its Windows form. L:TYPE=VALUE gives
                       another value type: string, wstring, int, double or bool (0/1)
  --workdir DIR        the host's working directory (default: the current directory); a
                       config.pro there sets configuration options, as in the real host
  --option NAME=VALUE  set a host configuration option (repeatable; after config.pro)
  --host-version TEXT  the host version text handed to the plug-in (default "28")
  --host-build TEXT    the host build text handed to the plug-in (default "2021340")
  --mode N             fix the host mode number the plug-in sees (its access filters too),
                       whatever model is current
  --remove-menu NAME   take a host menu (e.g. Utilities) off the menu bar before start-up
  --menus              print the menu bar as the plug-in built it, and each command's
                       access state, at exit
  --summary            print the session at exit (windows, models, menus, commands, options)
  --messages           print the message area's log at exit (what the message area still
                       shows after --command or --task goes to standard error in any case)
  --ui-record          print what the user was shown at exit
  --help               this text

Every argument that is not one of these options ("+batchvdrw", "+input=...", "-AspectRatio"
...) goes to the plug-in, in order; POSIX paths in +input=, +output= and +stampfile values
become absolute Windows paths (Z:\...) first, a trailing '/' kept as '\'.

plug-in arguments of the headless publish (names in any case):
  +batchvdrw           publish without a user, then end the host (needs +input= and +output=)
  +input=MODEL         the model: a .prt, .asm or .drw file (a version suffix allowed) or STEP
  +output=FILE         the file to write; the plug-in adds .vPRT, .vASM or .vDRW
  +Measure             the viewer offers its measuring tools (a flag in the file)
  +STL                 the viewer offers STL export (a flag in the file)
  +Shaded              a drawing's views carry their part or assembly in 3D (drawings only)
  +Hidden              an assembly's hidden components are written too, not shown
  +Config              every family-table instance and simplified representation, one
                       configuration each (models that have them)
  +Stamp               the stamp image goes into the file (needs +stampfile=)
  +Datums              datum planes, axes, curves and coordinate systems
  +DatumsWithNode      the datums under a node of their own (with +Datums)
  +Mass                mass properties of each configuration
  +BOM                 an assembly's bill of materials (top level)
  +AllParts            the bill of materials lists every part (with +BOM)
  +ExpPart             an assembly is written as one part
  -AspectRatio         the viewer may stretch the stamp image (a flag of the stamp; +Stamp)
  -DoNotResizeImage    the viewer may resize the stamp image (a flag of the stamp; +Stamp)
  +tessellation=N      tessellation quality N/100, N from 0 to 100 (0 and the default: 25)
  +stampfile=FILE      the stamp image (PNG, BMP, JPEG ...)
  +stampalignment=N    where the viewer places the stamp: an alignment code (with +Stamp)
An unknown or misread option argument is named on standard error and the publish goes on.

example, from the top of the source tree (writes /tmp/plate.vPRT):
  build/stage/cadhost +batchvdrw +input=examples/plate.prt +output=/tmp/plate +Mass

exit codes:
  0    start-up succeeded and every --open and --command ran, no command showing an
       error; or the plug-in ended the
       host (headless publishing) and its start-up returned 0
  N    the plug-in ended the host and its start-up returned N (the publish's result,
       modulo 256: -1 gives 255); or the --task returned N (modulo 256). A headless
       publish: 0 written, 1 not written, 2 version stamp unreadable, 3 no output file
       or record, 7 password refused
  64   bad command line
  65   registration file missing or malformed
  66   plug-in library missing or not loadable
  67   plug-in lacks user_initialize_plus or user_terminate_plus
  68   the plug-in's start-up failed (nonzero result without ending the host)
  69   a --command is unknown or not available now
  70   a --open model could not be loaded
  71   the UI script could not be read
  72   the plug-in does not export the --task function
  73   a --command showed a message its message file classes as an error (%CE): what it
       was asked to do was not done; the commands and the --task after it do not run
)";

// Filled by parseOptions in command-line order: repeatable options keep every value in order, and
// single-value options keep the last one given.
struct Options {
  std::string registration;
  std::string uiScript;
  std::vector<std::string> open;
  std::vector<std::string> commands;
  std::string workdir;
  std::vector<std::string> options;
  std::string task;
  std::vector<std::string> taskArgs;
  // These defaults are the ones --help announces.
  std::string version = "28";
  std::string build = "2021340";
  std::vector<std::string> removedMenus;
  // When unset, the session keeps its own mode, which follows whatever model is current.
  std::optional<int> mode;
  bool summary = false, menus = false, messages = false, uiRecord = false;
  std::vector<std::string> pluginArgs;
};

// /proc/self/exe names the running binary even when it was started through a symlink or a PATH
// lookup; argv[0] made absolute is the fallback when that link cannot be read.
std::string programFolder(const char* argv0) {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) self = std::filesystem::absolute(argv0, ec);
  return self.parent_path().string();
}

// Returns -1 when the host should go on, 0 after printing the help, and kExitUsage for a bad
// command line.
int parseOptions(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Consumes the next argument as this option's value by advancing i, so the value is never read
    // as an option of its own.
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "cadhost: %s needs a value\n", a.c_str());
        return false;
      }
      *out = argv[++i];
      return true;
    };
    std::string v;
    // As the real host does, it hands the plug-in whatever is not its own option.
    if (a.rfind("--", 0) != 0) {
      o->pluginArgs.push_back(a);
    } else if (a == "--help") {
      std::fputs(kHelp, stdout);
      return 0;
    } else if (a == "--summary") {
      o->summary = true;
    } else if (a == "--menus") {
      o->menus = true;
    } else if (a == "--mode") {
      if (!value(&v)) return kExitUsage;
      char* end = nullptr;
      // The whole string must parse: "3x", an empty value, a negative number or a number beyond
      // int range is refused.
      long mode = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end != '\0' || mode < 0 || mode > INT_MAX) {
        std::fprintf(stderr, "cadhost: --mode takes a mode number, got %s\n", v.c_str());
        return kExitUsage;
      }
      o->mode = static_cast<int>(mode);
    } else if (a == "--remove-menu") {
      if (!value(&v)) return kExitUsage;
      o->removedMenus.push_back(v);
    } else if (a == "--messages") {
      o->messages = true;
    } else if (a == "--ui-record") {
      o->uiRecord = true;
    } else if (a == "--registration") {
      if (!value(&o->registration)) return kExitUsage;
    } else if (a == "--ui-script") {
      if (!value(&o->uiScript)) return kExitUsage;
    } else if (a == "--workdir") {
      if (!value(&o->workdir)) return kExitUsage;
    } else if (a == "--host-version") {
      if (!value(&o->version)) return kExitUsage;
    } else if (a == "--host-build") {
      if (!value(&o->build)) return kExitUsage;
    } else if (a == "--task") {
      if (!value(&o->task)) return kExitUsage;
    } else if (a == "--open" || a == "--command" || a == "--option" || a == "--task-arg") {
      if (!value(&v)) return kExitUsage;
      // Only the '=' is checked here; the type and the value are checked by taskValue when the
      // task runs.
      if (a == "--task-arg" && v.find('=') == std::string::npos) {
        std::fprintf(stderr, "cadhost: --task-arg takes LABEL=VALUE, got %s\n", v.c_str());
        return kExitUsage;
      }
      (a == "--open"      ? o->open
       : a == "--command" ? o->commands
       : a == "--option"  ? o->options
                          : o->taskArgs)
          .push_back(v);
    } else {
      std::fprintf(stderr, "cadhost: unknown option %s (see --help)\n", a.c_str());
      return kExitUsage;
    }
  }
  return -1;
}

// The menu bar as the plug-in built it, then each command with its access state now.
void printMenus() {
  auto& s = vexhost::Session::instance();
  // Menu labels are message keys in the plug-in's text files; a key that cannot be looked up
  // prints as "?".
  auto resolve = [&s](const std::string& file, const std::string& key) {
    std::wstring text;
    if (!s.messages().lookup(s.textFile(file), key, &text)) return std::string("?");
    return vexhost::narrow(text);
  };
  for (const auto& line : s.commands().printable(resolve))
    std::printf("menubar %s\n", line.c_str());
  // The access state is asked for now, which runs the plug-in's access filters.
  for (const auto& c : s.commands().commands())
    std::printf("command %s priority %d access %d icon %s\n", c->name.c_str(), c->priority,
                s.commands().accessState(c.get()), c->icon.empty() ? "-" : c->icon.c_str());
}

// Prints the plug-in path first, then the session state, every model with what is known of it as a
// part and as a drawing, the drawings created, the windows and the menus.
void printSummary(const std::string& pluginPath) {
  auto& s = vexhost::Session::instance();
  std::printf("plug-in: %s\n", pluginPath.c_str());
  std::printf("text folder: %s\n", s.textFolder().c_str());
  std::printf("working directory: %s\n", s.workingDirectory().c_str());
  std::printf("end requested: %s\n", s.endRequested() ? "yes" : "no");
  std::printf("mode: %d\n", s.mode());
  for (vexhost::Model* m : s.models()) {
    std::printf("model %d: type %d name %s file %s\n", m->id, m->type,
                vexhost::narrow(m->name).c_str(), m->file.c_str());
    std::fputs(vexhost::modelSummary(*m).c_str(), stdout);  // what the host holds of a part
    std::fputs(vexhost::drawingSummary(*m).c_str(), stdout);
  }
  std::fputs(vexhost::drawingCreationsSummary().c_str(), stdout);
  for (int id : s.windowIds()) {
    vexhost::Window* w = s.window(id);
    // A window without a model shows "(empty)".
    std::printf("window %d%s: %s\n", id, id == s.currentWindow() ? " (current)" : "",
                w->model ? vexhost::narrow(w->model->name).c_str() : "(empty)");
  }
  printMenus();
  for (const auto& f : s.commands().ribbonFiles) std::printf("ribbon %s\n", f.c_str());
}

// Reads "name value" lines of a config.pro ('!' starts a comment) into the session's options.
void readConfigPro(const std::string& path) {
  // A missing or unreadable config.pro sets nothing and is not an error.
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    // Everything from the first '!' on is dropped before blanks are trimmed.
    size_t bang = line.find('!');
    if (bang != std::string::npos) line.erase(bang);
    // '\r' counts as blank, so a file with CRLF line ends reads the same.
    size_t b = line.find_first_not_of(" \t\r");
    if (b == std::string::npos) continue;
    size_t space = line.find_first_of(" \t", b);
    std::string name = line.substr(b, space == std::string::npos ? std::string::npos : space - b);
    std::string value;
    if (space != std::string::npos) {
      size_t v = line.find_first_not_of(" \t", space);
      size_t e = line.find_last_not_of(" \t\r");
      // For example, "  units  mm  ! metric" gives the name "units" and the value "mm"; a name
      // with nothing after it is set with an empty value.
      if (v != std::string::npos) value = line.substr(v, e - v + 1);
    }
    vexhost::Session::instance().setOption(vexhost::widen(name), vexhost::widen(value));
  }
}

// One task argument's value from "LABEL[:TYPE]=VALUE"; false for an unknown type or a number
// that does not read whole.
bool taskValue(const std::string& item, std::string* label, ProValueData* value,
               std::string* text, std::wstring* wide) {
  // The '=' is present when this is called from runTask, because parseOptions refused items
  // without one.
  size_t eq = item.find('=');
  *label = item.substr(0, eq);
  std::string type = "string";
  // The type follows the first ':' in the label: "count:int=5" gives the label "count", the type
  // "int" and the text "5".
  size_t colon = label->find(':');
  if (colon != std::string::npos) {
    type = label->substr(colon + 1);
    label->erase(colon);
  }
  *text = item.substr(eq + 1);
  const char* begin = text->c_str();
  char* end = nullptr;
  if (type == "string" || type == "wstring") {
    // Only values starting with '/' are taken as POSIX paths and converted, for both string types;
    // other values stay as given.
    if (!text->empty() && (*text)[0] == '/') *text = vexhost::windowsFormOf(*text);
    if (type == "string") {
      // The string pointer itself is set by runTask, once the text sits where it will stay for the
      // call.
      value->type = PRO_VALUE_TYPE_STRING;
    } else {
      *wide = vexhost::widen(*text);
      value->type = PRO_VALUE_TYPE_WSTRING;
    }
    return true;
  }
  if (type == "int") {
    // The number is read as a long first, so a value outside int range can be refused: "5" passes,
    // while "5x", "" and a number past INT_MAX fail.
    long n = std::strtol(begin, &end, 10);
    value->type = PRO_VALUE_TYPE_INT;
    value->v.i = static_cast<int>(n);
    return !text->empty() && *end == '\0' && n >= INT_MIN && n <= INT_MAX;
  }
  if (type == "double") {
    value->type = PRO_VALUE_TYPE_DOUBLE;
    value->v.d = std::strtod(begin, &end);
    return !text->empty() && *end == '\0';
  }
  if (type == "bool") {
    value->type = PRO_VALUE_TYPE_BOOLEAN;
    // Only "0" and "1" are accepted; the value is set before the check either way.
    value->v.l = *text == "1" ? PRO_B_TRUE : PRO_B_FALSE;
    return *text == "0" || *text == "1";
  }
  // Any other type name, for example "float", is refused.
  return false;
}

// Runs an exported task with its arguments as a toolkit array of labelled values.
int runTask(void* library, const std::string& name, const std::vector<std::string>& labelled) {
  using TaskFn = int (*)(ProArgument*);
  // dlsym finds the task only under its exact exported name.
  auto task = reinterpret_cast<TaskFn>(dlsym(library, name.c_str()));
  if (!task) {
    std::fprintf(stderr, "cadhost: the plug-in does not export %s\n", name.c_str());
    return kExitTaskMissing;
  }
  // The texts must outlive the call: the task may keep pointers into them.
  std::vector<std::string> texts(labelled.size());
  std::vector<std::wstring> wides(labelled.size());
  ProArray array = nullptr;
  ProArrayAlloc(0, sizeof(ProArgument), 1, &array);
  for (size_t i = 0; i < labelled.size(); ++i) {
    ProArgument arg{};
    std::string label;
    // A bad argument frees the array and returns kExitUsage before the task is called.
    if (!taskValue(labelled[i], &label, &arg.value, &texts[i], &wides[i])) {
      std::fprintf(stderr, "cadhost: bad --task-arg %s\n", labelled[i].c_str());
      ProArrayFree(&array);
      return kExitUsage;
    }
    // texts and wides were sized once up front and never grow, so these pointers stay valid
    // through the task call.
    if (arg.value.type == PRO_VALUE_TYPE_STRING) arg.value.v.s = texts[i].data();
    if (arg.value.type == PRO_VALUE_TYPE_WSTRING) arg.value.v.w = wides[i].data();
    // The label is widened and copied into the argument's fixed-size label buffer.
    vexhost::copyToBuffer(vexhost::widen(label), arg.label, PRO_NAME_SIZE);
    ProArrayObjectAdd(&array, PRO_VALUE_UNUSED, 1, &arg);
  }
  int result = task(static_cast<ProArgument*>(array));
  ProArrayFree(&array);
  if (result != 0) std::fprintf(stderr, "cadhost: the task %s returned %d\n", name.c_str(), result);
  // Only the low byte reaches the exit code: -1 becomes 255, and 256 becomes 0.
  return result & 0xFF;
}

// The working directory, its config.pro, the --option values and the UI script; an exit code
// when one of them is refused, else -1.
int prepareSession(const Options& o) {
  // Order matters here: config.pro is read from the working directory just set, and the --option
  // values come after it, so they override it.
  auto& session = vexhost::Session::instance();
  // The session takes Windows paths, so the POSIX --workdir is converted first; a folder that does
  // not exist is a usage error.
  if (!o.workdir.empty() && !session.changeWorkingDirectory(vexwin::toWindowsPath(o.workdir))) {
    std::fprintf(stderr, "cadhost: working directory %s does not exist\n", o.workdir.c_str());
    return kExitUsage;
  }
  std::string configPro;
  DWORD winError = 0;
  // When the config path has no POSIX form, no config.pro is read.
  if (vexwin::toPosixPath(session.workingDirectory() + "config.pro", &configPro, &winError))
    readConfigPro(configPro);
  for (const auto& opt : o.options) {
    size_t eq = opt.find('=');
    // An empty name ("=x") or a missing '=' is refused; an empty value ("name=") is allowed.
    if (eq == std::string::npos || eq == 0) {
      std::fprintf(stderr, "cadhost: --option takes NAME=VALUE, got %s\n", opt.c_str());
      return kExitUsage;
    }
    session.setOption(vexhost::widen(opt.substr(0, eq)), vexhost::widen(opt.substr(eq + 1)));
  }
  if (!o.uiScript.empty()) {
    std::string error;
    // The UI script is loaded before the plug-in is loaded or started, so it is in place for
    // whatever start-up shows.
    if (!vexctl::uiScriptLoad(o.uiScript, &error)) {
      std::fprintf(stderr, "cadhost: %s\n", error.c_str());
      return kExitScript;
    }
  }
  return -1;
}

// The loaded plug-in library and its two entries.
struct Plugin {
  using InitFn = int (*)(int, char**, const char*, const char*, wchar_t*);
  using TermFn = void (*)();
  // The library stays open from loadPlugin until unloadPlugin; init and term point into it and are
  // unusable once it is closed.
  void* library = nullptr;
  InitFn init = nullptr;
  TermFn term = nullptr;
};

// Loads the plug-in the registration names; an exit code when it cannot, else -1.
int loadPlugin(const std::string& execFile, Plugin* plugin) {
  // RTLD_NOW resolves every symbol at load, so an unresolved one fails here with dlerror's text
  // rather than later in a call; RTLD_LOCAL keeps the plug-in's symbols out of the resolution of
  // later loads.
  plugin->library = dlopen(execFile.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!plugin->library) {
    std::fprintf(stderr, "cadhost: cannot load the plug-in %s: %s\n", execFile.c_str(), dlerror());
    return kExitPluginMissing;
  }
  plugin->init = reinterpret_cast<Plugin::InitFn>(dlsym(plugin->library, "user_initialize_plus"));
  plugin->term = reinterpret_cast<Plugin::TermFn>(dlsym(plugin->library, "user_terminate_plus"));
  // Both entries are needed; when either is missing, the library is closed again before returning.
  if (!plugin->init || !plugin->term) {
    std::fprintf(stderr, "cadhost: %s lacks user_initialize_plus or user_terminate_plus\n",
                 execFile.c_str());
    dlclose(plugin->library);
    return kExitPluginEntry;
  }
  return -1;
}

// The toolkit's start-up: the plug-in's user_initialize with its arguments (the host program
// first, then the host's arguments that are not its own options). Its result.
int startPlugin(const Plugin& plugin, const Options& o, const char* program) {
  // The program path comes first, as in a C argv, and the converted plug-in arguments follow it.
  std::vector<std::string> args{program};
  for (const auto& a : o.pluginArgs) args.push_back(vexhost::convertPluginArgument(a));
  std::vector<char*> pluginArgv;
  // pluginArgv points into the strings in args, which must stay alive and unchanged until init
  // returns; the trailing null ends the list as in a C argv.
  for (auto& a : args) pluginArgv.push_back(a.data());
  pluginArgv.push_back(nullptr);
  std::vector<char> version(o.version.begin(), o.version.end()),
      build(o.build.begin(), o.build.end());
  version.push_back('\0');
  build.push_back('\0');
  // Zeroed so that a plug-in that writes nothing leaves no message to print.
  wchar_t errbuf[PRO_LINE_SIZE] = {};

  int result = plugin.init(static_cast<int>(args.size()), pluginArgv.data(), version.data(),
                           build.data(), errbuf);
  // The last slot is terminated by force in case the plug-in filled every slot.
  errbuf[PRO_LINE_SIZE - 1] = L'\0';
  if (errbuf[0]) std::fprintf(stderr, "cadhost: plug-in: %s\n", vexhost::narrow(errbuf).c_str());
  return result;
}

// After a start-up that did not end the host: the --open models, the --command commands and
// the --task. The exit code.
int runSession(const Plugin& plugin, const Options& o) {
  auto& session = vexhost::Session::instance();
  int code = 0;
  std::string error;
  for (const auto& model : o.open) {
    // Relative model paths are taken against cadhost's own current directory, not against
    // --workdir.
    std::string posix = std::filesystem::absolute(model).string();
    vexhost::Model* m = session.loadModel(posix, &error);
    if (!m) {
      std::fprintf(stderr, "cadhost: %s\n", error.c_str());
      // A failed open stops the opens after it, and the nonzero code also skips the commands and
      // the task.
      code = kExitOpenFailed;
      break;
    }
    // A model that is already shown reuses its window; 0 means it has none yet.
    int window = session.windowOf(m);
    if (window == 0) window = session.createWindow(m->name, m);
    session.setCurrentWindow(window);
  }
  // The loop stops at the first failing command, and also when a command has ended the host.
  for (size_t i = 0; code == 0 && i < o.commands.size() && !session.endRequested(); ++i) {
    int commandResult = 0;
    // Only messages logged from this point on belong to this command.
    const size_t shownBefore = session.messages().log().size();
    int status = session.commands().run(o.commands[i], &commandResult);
    // PRO_TK_E_NOT_FOUND means there is no command by that name; any other nonzero status means
    // the command exists but its access state refuses it now.
    if (status != 0) {
      std::fprintf(stderr, "cadhost: command %s %s\n", o.commands[i].c_str(),
                   status == PRO_TK_E_NOT_FOUND ? "is not registered" : "is not available now");
      code = kExitCommandFailed;
    } else if (const vexhost::MessageEntry* error =
                   session.messages().firstErrorFrom(shownBefore)) {
      // The command's result cannot tell: commands answer 0 whatever happened, and a
      // cancel by the user gives the same result as a fault. An error it showed can.
      std::fprintf(stderr, "cadhost: command %s showed the error: %s\n", o.commands[i].c_str(),
                   vexhost::narrow(error->text).c_str());
      code = kExitCommandShowedError;
    }
  }
  // The task runs only when every open and every command went through and the host is not ending.
  if (code == 0 && !o.task.empty() && !session.endRequested())
    code = runTask(plugin.library, o.task, o.taskArgs);
  return code;
}

// What the session shows before the plug-in goes: the message area's last text, unused UI
// script showings, and the summary or the menus asked for.
void reportBeforeUnload(const Options& o, const std::string& execFile) {
  auto& session = vexhost::Session::instance();
  // The host has no screen: what its message area still shows after the commands is what a
  // user would read there last (a refusal the command ended with), so it is told.
  if (!o.commands.empty() || !o.task.empty()) {
    // current() is the text still shown in the message area, not the log.
    std::wstring shown = session.messages().current();
    if (!shown.empty())
      std::fprintf(stderr, "cadhost: the message area shows: %s\n", vexhost::narrow(shown).c_str());
  }
  // Counts the script showings that no dialog or prompt used.
  if (int left = vexctl::uiScriptPending())
    std::fprintf(stderr, "cadhost: %d showing(s) of the UI script were not used\n", left);
  // A dialog the script left unanswered ends its command without a word of its own.
  for (const auto& note : vexctl::uiScriptNotes())
    std::fprintf(stderr, "cadhost: UI script: %s\n", note.c_str());
  // The access filters live in the plug-in: ask them before it goes.
  if (o.summary) printSummary(execFile);
  // The summary already prints the menus, so this keeps them from being printed twice.
  if (o.menus && !o.summary) printMenus();
}

// user_terminate, then the library goes, so that its static destructors run now.
void unloadPlugin(const Plugin& plugin, const std::string& execFile) {
  // user_terminate_plus runs while the library is still mapped; dlclose then drops the reference
  // taken by loadPlugin.
  plugin.term();
  dlclose(plugin.library);
  // A library with unique symbols cannot be unloaded; its destructors would run only at exit.
  if (void* still = dlopen(execFile.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
    std::fprintf(stderr, "cadhost: %s stayed loaded after dlclose\n", execFile.c_str());
    dlclose(still);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  // A code of 0 or more ends the run here: 0 after --help, kExitUsage for a bad command line.
  int code = parseOptions(argc, argv, &o);
  if (code >= 0) return code;
  // The session is prepared before the registration is read, so a bad --workdir, --option or UI
  // script ends the run before any plug-in is loaded.
  code = prepareSession(o);
  if (code >= 0) return code;

  auto& session = vexhost::Session::instance();
  // The default registration file sits beside the cadhost binary, not in the working directory.
  if (o.registration.empty()) o.registration = programFolder(argv[0]) + "/protk.dat";
  vexhost::Registration reg;
  std::string error;
  if (!vexhost::readRegistration(o.registration, &reg, &error)) {
    std::fprintf(stderr, "cadhost: %s\n", error.c_str());
    return kExitRegistration;
  }
  // The plug-in path and text folder are set, and the menus removed, before the library is loaded,
  // so start-up already sees them.
  session.setPlugin(reg.execFile, reg.textFolder);
  for (const auto& menu : o.removedMenus) session.commands().removeMenu(menu);
  // The mode override is fixed before start-up, so the plug-in's first access checks already see
  // it.
  if (o.mode) session.setModeOverride(static_cast<ProMode>(*o.mode));

  Plugin plugin;
  code = loadPlugin(reg.execFile, &plugin);
  if (code >= 0) return code;
  int result = startPlugin(plugin, o, argv[0]);
  // Headless publishing: the plug-in ended the host during start-up, so its result becomes the
  // exit code, low byte only (-1 gives 255), and no --open, --command or --task runs.
  if (session.endRequested()) {
    code = result & 0xFF;
    if (result != 0)
      std::fprintf(stderr, "cadhost: the plug-in ended the host with the result %d\n", result);
  } else if (result != 0) {
    // A nonzero start-up result without an end request counts as a start-up failure, whatever its
    // value.
    std::fprintf(stderr, "cadhost: the plug-in's start-up failed (%d)\n", result);
    code = kExitStartupFailed;
  } else {
    code = runSession(plugin, o);
  }
  // This runs before the unload because the summary and the menus ask the plug-in's access
  // filters.
  reportBeforeUnload(o, reg.execFile);
  unloadPlugin(plugin, reg.execFile);

  // The message log and the UI record are printed after the unload, so they also hold whatever
  // user_terminate_plus showed.
  if (o.messages)
    for (const auto& line : session.messages().printable())
      std::printf("message %s\n", line.c_str());
  if (o.uiRecord)
    for (const auto& line : vexctl::uiRecorded()) std::printf("shown %s\n", line.c_str());
  return code;
}
