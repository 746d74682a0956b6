// The converter application: reads the writer's command line, makes the hidden frame with the
// viewer control, converts the temporary viewer file into the package, and ends with an exit
// code that tells the writer the outcome (ExitCode.h).
#pragma once

#include <afxwin.h>

class CFlintorDoc;

class CFlintorApp : public CWinApp {
 public:
  CFlintorApp();
  BOOL InitInstance() override;
  // Deletes the private document; the outcome of the run.
  int ExitInstance() override;
  CDocument* OpenDocumentFile(LPCSTR path) override;
  // Adds an existing file to the recent-file list (re-read first, so entries of other running
  // instances stay); paths of 1024 characters or more are refused.
  void AddToRecentFileList(LPCSTR path) override;
  // Argument 1 less its last character is the input (a leading '-' or '/' makes it a flag),
  // argument 2 and any further ones, joined by blanks, the output.
  void ParseCommandLine(CCommandLineInfo& info);

  CString m_strOutput;
  CFlintorDoc* m_pPrivateDoc = nullptr;
  int m_nResult = 0;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  // The run after the usage check: profile, template, frame, conversion and close; gives the
  // parsed input path out first, so that a throw after it still removes the writer's file.
  BOOL startAndConvert(bool writerLine, CString* parsedInput);
  int convertInput(const CString& input);
};

// The busy cursor's file, beside the program.
CString busyCursorPath();
