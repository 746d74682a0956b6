// Splitting and joining target path texts, and the buffer limits of a path.
#include "SavePathText.h"

namespace {

constexpr int kMaxPath = 1039;  // the file dialog's buffer of 1040, its terminator included
constexpr int kMaxPiece = 255;  // a folder, name or extension buffer of 256

bool isSeparator(char c) {
  return c == '\\' || c == '/';
}

}  // namespace

PathPieces splitPathPieces(const ProEString& path) {
  PathPieces pieces;
  int start = 0;
  // Only a ':' as the second character marks a drive, so "C:\a\b.txt" has drive "C:" and the
  // search starts at 2.
  if (path.GetLength() >= 2 && path[1] == ':') {
    pieces.drive = path.Left(2);
    start = 2;
  }
  int lastSeparator = -1;
  for (int i = start; i < path.GetLength(); ++i)
    if (isSeparator(path[i])) lastSeparator = i;
  int nameStart = lastSeparator < 0 ? start : lastSeparator + 1;
  // For "C:\a\b.txt" the last separator is at 4, giving the folder "\a\" and the file "b.txt"; the
  // last point then gives name "b" and extension ".txt", and "x.tar.gz" gives name "x.tar".
  pieces.folder = path.Mid(start, nameStart - start);
  ProEString file = path.Mid(nameStart);
  int point = file.ReverseFind('.');
  pieces.name = point < 0 ? file : file.Left(point);
  pieces.extension = point < 0 ? ProEString() : file.Mid(point);
  return pieces;
}

ProEString joinPathPieces(const ProEString& drive, const ProEString& folder, const ProEString& name,
                          const ProEString& extension) {
  ProEString path = drive;
  path += folder;
  // A '\' goes in only between a nonempty folder and the name.
  if (!folder.IsEmpty() && !isSeparator(folder[folder.GetLength() - 1])) path += '\\';
  path += name;
  if (!extension.IsEmpty()) {
    if (extension[0] != '.') path += '.';
    path += extension;
  }
  return path;
}

bool fitsPathBuffers(const ProEString& path) {
  // The whole length is checked before the pieces, and each piece is held to its own 255 limit.
  if (path.GetLength() > kMaxPath) return false;
  PathPieces pieces = splitPathPieces(path);
  return pieces.folder.GetLength() <= kMaxPiece && pieces.name.GetLength() <= kMaxPiece &&
         pieces.extension.GetLength() <= kMaxPiece;
}
