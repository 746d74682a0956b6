// ItemData: one entry of a dialog list (a status and its own copy of the id text).
#include "vexdlg.h"

ItemData::ItemData(bool status, const char* id) : status_(status), id_(id ? id : "") {}

ItemData::ItemData(const char* id) : ItemData(false, id) {}

const char* ItemData::getId() const {
  return id_.c_str();
}

bool ItemData::getStatus() const {
  return status_;
}

void ItemData::setStatus(bool status) {
  status_ = status;
}
