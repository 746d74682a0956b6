// The texts of the plug-in's language library in the user's language. LANG picks the library;
// a missing one falls back to English, and with none every text is empty. A library is held
// only while one text is copied out.
#pragma once

#include <windows.h>

class ProEResources {
 public:
  static ProEResources& getResource();

  // Loads the library of the user's language (English when that one is missing); true when a
  // library is loaded.
  bool loadLangResource();
  // Copies text `id` into `buffer` (cut to `size`, always terminated); empty when the library
  // or the id is missing.
  void getString(UINT id, char* buffer, int size);

  ProEResources(const ProEResources&) = delete;
  ProEResources& operator=(const ProEResources&) = delete;

 private:
  ProEResources() = default;
  ~ProEResources();
  void freeLibrary();

  HMODULE library_ = nullptr;
};
