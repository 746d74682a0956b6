// The maker's dialog library: the choice dialog (configurations, sheets) with its `ItemData`
// entries, and the stamp image dialog. Both are modal; here the UI script answers them (see
// README.md) and every showing is recorded with vexctl::uiRecord.
#pragma once

#include <cstddef>
#include <string>

// Result of a dialog: 0 when the user accepted it, anything else when not.
enum DlgStatus : int {
  kDlgAccepted = 0,
  kDlgCancelled = 1,
};

// One entry of a dialog list. Keeps its own copy of the id text; copyable.
class ItemData {
 public:
  // A null id is kept as the empty text.
  ItemData(bool status, const char* id);
  explicit ItemData(const char* id);  // status false

  const char* getId() const;
  bool getStatus() const;
  void setStatus(bool status);

 private:
  bool status_;
  std::string id_;
};

// Shows the choice dialog over `count` entries. The ten captions are the texts the dialog shows
// in its positions; any of them may be null. `ids` and `states` hold `count` entries each; on
// acceptance the user's ticks are written into `states` in place (nothing is written otherwise).
// The three answers are always set: all false unless the dialog was accepted with them.
// A negative count, or null arrays with a positive count, is not shown and gives kDlgCancelled.
DlgStatus ShowConfigDlg(const char* caption1, const char* caption2, const char* caption3,
                        const char* caption4, const char* caption5, const char* caption6,
                        const char* caption7, const char* caption8, const char* caption9,
                        const char* caption10, const char* const* ids, bool* states, int count,
                        bool& useCurrentOnly, bool& useSelectedOnly, bool& rememberChoice);

// Stamp alignment code, stored by the caller as an int and passed on to the stamp unchanged.
enum STAMP_ALIGNMENT : int {};

// The stamp dialog's record: four fields in this order. The record owns the text its image path
// points to (a copy of what it was given, then the dialog's choice); the caller copies the fields
// out before the record is destroyed.
struct StampDlgParams {
  // A null image path is kept as the empty text.
  StampDlgParams(const char* imagePath, STAMP_ALIGNMENT& alignment, int& keepAspect,
                 int& doNotResize);
  ~StampDlgParams();
  StampDlgParams(const StampDlgParams&) = delete;
  StampDlgParams& operator=(const StampDlgParams&) = delete;

  const char* imagePath;  // never null
  STAMP_ALIGNMENT alignment;
  int keepAspect;   // 0 or nonzero
  int doNotResize;  // 0 or nonzero
};

static_assert(sizeof(STAMP_ALIGNMENT) == sizeof(int));
static_assert(offsetof(StampDlgParams, alignment) == sizeof(const char*));
static_assert(offsetof(StampDlgParams, keepAspect) == sizeof(const char*) + sizeof(int));
static_assert(offsetof(StampDlgParams, doNotResize) == sizeof(const char*) + 2 * sizeof(int));

// Shows the stamp dialog. On acceptance the user's choice is left in the record's four fields;
// otherwise they are left as they were. The longest image path the dialog hands back is 259
// characters (the Windows path limit).
DlgStatus ShowStampSettingDlg(StampDlgParams& params);
