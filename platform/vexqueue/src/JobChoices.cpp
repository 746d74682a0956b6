// The batch dialog's choices for new jobs: set by name from the UI script, defaulted by the
// application, kept in the registry between showings.
#include "JobChoices.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vexqueue {
namespace {

// Byte fields are read and written as one unsigned char, and Int fields as four bytes copied with
// memcpy, so neither offset needs to be aligned.
enum class Width { Byte, Int };

// Each row ties a name to the field's byte offsets in BatchJobOptions and ApplicationData. kFields
// drives takeDefaults, load, save and set alike, so one row is enough to add a field to all four.
struct Field {
  const char* name;
  size_t jobOffset;
  Width width;
  long appDataOffset;  // -1: no default from the application
};

// Each macro expands to two initializers, the offset and the width, which fill jobOffset and
// width.
#define JOB_BYTE(name) offsetof(BatchJobOptions, name), Width::Byte
#define JOB_INT(name) offsetof(BatchJobOptions, name), Width::Int
#define APP(name) static_cast<long>(offsetof(ApplicationData, name))

// A row's name is both the name set accepts and the registry value name. Its width is used at both
// offsets, so the ApplicationData member must have the same size as the job member.
const Field kFields[] = {
    {"stamp", JOB_BYTE(stamp), APP(stamp)},
    {"exportHidden", JOB_BYTE(exportHidden), APP(exportHidden)},
    {"measure", JOB_BYTE(measure), APP(measure)},
    {"exportSTL", JOB_BYTE(exportSTL), APP(exportSTL)},
    {"exportMass", JOB_BYTE(exportMass), APP(exportMass)},
    {"exportShaded", JOB_BYTE(exportShaded), APP(exportShaded)},
    {"exportDatums", JOB_BYTE(exportDatums), APP(exportDatums)},
    {"datumsWithNode", JOB_BYTE(datumsWithNode), APP(datumsWithNode)},
    {"exportBOM", JOB_BYTE(exportBOM), APP(exportBOM)},
    {"bomTopLevelOnly", JOB_BYTE(bomTopLevelOnly), APP(bomTopLevelOnly)},
    {"maintainAspectRatio", JOB_BYTE(maintainAspectRatio), APP(maintainAspectRatio)},
    {"doNotResize", JOB_BYTE(doNotResize), APP(doNotResize)},
    {"quality", JOB_INT(quality), APP(quality)},
    {"stampAlignment", JOB_INT(stampAlignment), APP(stampAlignment)},
    {"overwriteMode", JOB_INT(overwriteMode), APP(overwriteMode)},
    {"saveType", JOB_INT(saveType), APP(saveType)},
};

#undef JOB_BYTE
#undef JOB_INT
#undef APP

constexpr const char* kStampFile = "stampFile";
constexpr const char* kMask = "mask";
constexpr unsigned kAllModels = kBatchPartFiles | kBatchAssemblyFiles | kBatchDrawingFiles;

// The search is linear and the match exact and case-sensitive. A null result is what set reports
// as an unknown field.
const Field* findField(const std::string& name) {
  for (const Field& f : kFields)
    if (name == f.name) return &f;
  return nullptr;
}

// A Byte read gives 0 to 255, since the byte is unsigned.
int32_t readField(const void* record, size_t offset, Width width) {
  const auto* bytes = static_cast<const unsigned char*>(record) + offset;
  if (width == Width::Byte) return *bytes;
  int32_t value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// A Byte write keeps only the low eight bits, so 300 is stored as 44.
void writeField(void* record, size_t offset, Width width, int32_t value) {
  auto* bytes = static_cast<unsigned char*>(record) + offset;
  if (width == Width::Byte) {
    *bytes = static_cast<unsigned char>(value);
  } else {
    std::memcpy(bytes, &value, sizeof value);
  }
}

// Base 0 lets strtol read "0x10" as 16 and "017" as 15. Text left after the number, such as a
// trailing blank, makes the parse fail. errno is cleared first so that only this call's ERANGE
// counts.
bool parseNumber(const std::string& text, long min, long max, long* value) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 0);
  if (errno != 0 || *end != '\0' || v < min || v > max) return false;
  *value = v;
  return true;
}

// An open registry key, closed when it goes.
struct Key {
  HKEY handle = nullptr;
  // The handle is closed on every return path of load and save, including the early ones.
  ~Key() {
    if (handle) RegCloseKey(handle);
  }
};

}  // namespace

// The defaults come from a freshly built ApplicationData, so the dialog starts with quality 25 and
// overwriteMode 2 before any application or registry values are applied.
JobChoices::JobChoices() : job_{}, mask_(kAllModels) {
  ApplicationData defaults;
  takeDefaults(defaults);
}

void JobChoices::takeDefaults(const ApplicationData& data) {
  for (const Field& f : kFields)
    writeField(&job_, f.jobOffset, f.width,
               readField(&data, static_cast<size_t>(f.appDataOffset), f.width));
}

// If the key cannot be opened, every choice keeps its current value.
void JobChoices::load(const std::string& key) {
  Key k;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &k.handle) != ERROR_SUCCESS)
    return;
  // Only REG_DWORD values are taken. A missing value or one of another type leaves *value
  // untouched and returns false.
  auto number = [&](const char* name, int32_t* value) {
    DWORD type = 0;
    DWORD data = 0;
    DWORD size = sizeof data;
    if (RegQueryValueExA(k.handle, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) ==
            ERROR_SUCCESS &&
        type == REG_DWORD)
      *value = static_cast<int32_t>(data);
    else
      return false;
    return true;
  };
  for (const Field& f : kFields) {
    int32_t value = 0;
    if (number(f.name, &value)) writeField(&job_, f.jobOffset, f.width, value);
  }
  int32_t mask = 0;
  if (number(kMask, &mask)) mask_ = static_cast<unsigned>(mask);
  DWORD type = 0;
  // This first query passes no buffer and only learns the size. The buffer then gets one extra
  // zero byte, so the text ends even when the stored string has no terminator.
  DWORD size = 0;
  if (RegQueryValueExA(k.handle, kStampFile, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      type == REG_SZ) {
    std::vector<char> text(size + 1, '\0');
    if (RegQueryValueExA(k.handle, kStampFile, nullptr, &type,
                         reinterpret_cast<BYTE*>(text.data()), &size) == ERROR_SUCCESS)
      stampFile_ = text.data();
  }
}

bool JobChoices::save(const std::string& key) const {
  Key k;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_WRITE, nullptr, &k.handle, nullptr) != ERROR_SUCCESS)
    return false;
  auto number = [&](const char* name, int32_t value) {
    DWORD data = static_cast<DWORD>(value);
    return RegSetValueExA(k.handle, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                          sizeof data) == ERROR_SUCCESS;
  };
  bool ok = true;
  // The write comes before && ok, so one failed value does not skip the writes after it.
  for (const Field& f : kFields) ok = number(f.name, readField(&job_, f.jobOffset, f.width)) && ok;
  ok = number(kMask, static_cast<int32_t>(mask_)) && ok;
  // The size includes the terminating NUL, which REG_SZ data is expected to carry.
  ok = RegSetValueExA(k.handle, kStampFile, 0, REG_SZ,
                      reinterpret_cast<const BYTE*>(stampFile_.c_str()),
                      static_cast<DWORD>(stampFile_.size() + 1)) == ERROR_SUCCESS &&
       ok;
  return ok;
}

// Names are checked in order: stampFile, then mask, then the table, so those two names are never
// looked up in kFields.
bool JobChoices::set(const std::string& name, const std::string& value, std::string* error) {
  if (name == kStampFile) {
    stampFile_ = value;
    return true;
  }
  long number = 0;
  if (name == kMask) {
    if (!parseNumber(value, 0, 0xFFFF, &number)) {
      *error = "the mask must be a number from 0 to 0xFFFF";
      return false;
    }
    mask_ = static_cast<unsigned>(number);
    return true;
  }
  const Field* f = findField(name);
  if (!f) {
    *error = "unknown field '" + name + "'";
    return false;
  }
  bool byte = f->width == Width::Byte;
  // A Byte field takes 0 to 255, and an Int field any int32 value.
  if (!parseNumber(value, byte ? 0 : INT32_MIN, byte ? 255 : INT32_MAX, &number)) {
    *error = std::string("'") + f->name + "' takes " +
             (byte ? "a number from 0 to 255" : "a whole number");
    return false;
  }
  writeField(&job_, f->jobOffset, f->width, static_cast<int32_t>(number));
  return true;
}

// The stamp pointer stays valid only while this object lives and stampFile_ is not set again.
BatchJobOptions JobChoices::job() const {
  BatchJobOptions job = job_;
  job.stampFile = stampFile_.c_str();
  return job;
}

}  // namespace vexqueue
