// The crash list as publish runs share it: a lock file beside the list ("vextraCrashFile.lock")
// whose first byte guards every read and rewrite of the list, and whose far bytes are the live
// runs' own locks, a block of them for each model name. A run that dies loses its lock with its
// process, so its line left in the list is told from the line of a run that is still working.
#include "CrashGuard.h"

#include <vexcore/Logger.h>

#include <cctype>
#include <iterator>
#include <vector>

#include "CleanupStep.h"

namespace {

constexpr const char* kLockFile = "vextraCrashFile.lock";
constexpr unsigned long long kListByte = 0;
constexpr unsigned long long kFirstSlot = 4096;
constexpr unsigned long long kSlotsPerModel = 64;
constexpr unsigned long long kModelBlocks = 1ULL << 20;

bool lockByte(HANDLE file, unsigned long long offset, DWORD flags) {
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return LockFileEx(file, flags, 0, 1, 0, &at) != FALSE;
}

void unlockByte(HANDLE file, unsigned long long offset) {
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  UnlockFileEx(file, 0, 1, 0, &at);
}

// Holds the list's lock for one read and rewrite; without a lock file the list is used unlocked.
class ListLock {
 public:
  explicit ListLock(HANDLE file) : file_(file) {
    locked_ = file_ != INVALID_HANDLE_VALUE && lockByte(file_, kListByte, LOCKFILE_EXCLUSIVE_LOCK);
  }
  ~ListLock() {
    if (locked_)
      runCleanupStep("unlocking the crash list", [this] { unlockByte(file_, kListByte); });
  }
  ListLock(const ListLock&) = delete;
  ListLock& operator=(const ListLock&) = delete;

 private:
  HANDLE file_;
  bool locked_ = false;
};

// The first lock byte of the model's block: names that differ only in case share it.
unsigned long long firstSlotOf(const ProEString& model) {
  unsigned long long hash = 14695981039346656037ULL;
  for (int i = 0; i < model.GetLength(); ++i) {
    hash ^= static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(model[i])));
    hash *= 1099511628211ULL;
  }
  return kFirstSlot + (hash % kModelBlocks) * kSlotsPerModel;
}

bool isModel(const ProEString& entry, const ProEString& model) {
  return entry.CompareNoCase(model.GetString()) == 0;
}

}  // namespace

CrashGuard::CrashGuard(ProEExportSettings& settings, const ProEString& model)
    : settings_(settings), model_(model) {
  settings_.setPrevExportCrashed(false);
  if (model_.IsEmpty()) return;
  lockFile_ = CreateFileA(kLockFile, GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (lockFile_ == INVALID_HANDLE_VALUE)
    Logger::getLogger(nullptr)->warn(
        "crash list: no lock file; runs in this folder are not told apart");
  firstSlot_ = firstSlotOf(model_);

  ListLock lock(lockFile_);
  std::vector<ProEString> names = settings_.readCrashFile();
  int lines = 0;
  for (const ProEString& name : names) lines += isModel(name, model_) ? 1 : 0;
  if (lines > otherLiveRuns()) settings_.setPrevExportCrashed(true);
  if (lockFile_ != INVALID_HANDLE_VALUE) {
    for (unsigned long long k = 0; k < kSlotsPerModel; ++k) {
      if (lockByte(lockFile_, firstSlot_ + k,
                   LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY)) {
        slot_ = static_cast<long long>(firstSlot_ + k);
        break;
      }
    }
  }
  names.push_back(model_);
  settings_.writeCrashFile(names);
}

CrashGuard::~CrashGuard() {
  // A closing handle releases its locks anyway, so it is closed whatever the release did.
  runCleanupStep("releasing the crash list's slot", [this] { releaseSlot(); });
  runCleanupStep("closing the crash list's lock", [this] {
    if (lockFile_ != INVALID_HANDLE_VALUE) CloseHandle(lockFile_);
  });
  settings_.setPrevExportCrashed(false);
}

void CrashGuard::endNormally(bool succeeded) {
  if (model_.IsEmpty() || ended_) return;
  ended_ = true;
  ListLock lock(lockFile_);
  std::vector<ProEString> names = settings_.readCrashFile();
  if (succeeded) {
    // The lines of runs still working stay; the rest were left by runs that died.
    int keep = otherLiveRuns();
    std::vector<ProEString> kept;
    for (const ProEString& name : names) {
      if (!isModel(name, model_)) {
        kept.push_back(name);
      } else if (keep > 0) {
        kept.push_back(name);
        --keep;
      }
    }
    names.swap(kept);
  } else {
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
      if (isModel(*it, model_)) {
        names.erase(std::next(it).base());
        break;
      }
    }
  }
  settings_.updateCrashFile(names);
  releaseSlot();
}

int CrashGuard::otherLiveRuns() const {
  if (lockFile_ == INVALID_HANDLE_VALUE) return 0;
  int live = 0;
  for (unsigned long long k = 0; k < kSlotsPerModel; ++k) {
    unsigned long long offset = firstSlot_ + k;
    if (static_cast<long long>(offset) == slot_) continue;
    if (lockByte(lockFile_, offset, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY)) {
      unlockByte(lockFile_, offset);
    } else {
      ++live;
    }
  }
  return live;
}

void CrashGuard::releaseSlot() {
  if (slot_ < 0) return;
  unlockByte(lockFile_, static_cast<unsigned long long>(slot_));
  slot_ = -1;
}
