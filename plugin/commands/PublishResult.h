// The one result of a publish: what every step and road from the translation up to an entry
// tells its caller, and the numbers the host's commands and the headless saves turn it into.
#pragma once

enum class PublishResult : int {
  // The file was written. What the host could not give (a configuration, a preview, an element)
  // was left out of it and named where the road's user looks.
  kWritten = 0,
  // Nothing was written; the user was told why (a failure, or a cancel inside the translation).
  kNotWritten = 1,
  // Headless only: the model has no readable version stamp.
  kNoVersionStamp = 2,
  // Headless only: the output path is null, blank or names a folder, or there is no record.
  kBadArguments = 3,
  // Headless only: the record's password is refused.
  kPasswordRefused = 7,
  // Nothing was started: no scene, a dialog before the translation cancelled, a family table
  // the host cannot open.
  kNotRun = -1,
  // The road lost its model and stopped; kept in the crash list like a run that threw.
  kAbandoned = -2,
  // An exception reached the envelope: a text pointer, or anything else.
  kThrewText = -3,
  kThrewOther = -4,
};

// The file was written, whole or with what it left out named.
constexpr bool wasWritten(PublishResult result) {
  return result == PublishResult::kWritten;
}

// The run ended in an exception or stopped like one: its crash-list line stays.
constexpr bool endedAbnormally(PublishResult result) {
  return result == PublishResult::kAbandoned || result == PublishResult::kThrewText ||
         result == PublishResult::kThrewOther;
}

// The exit code of the headless saves (SAVE_VEXTRA and the entries over it): 0 written, 2 no
// version stamp, 3 bad arguments, 7 password refused, 1 anything else.
constexpr int exitCodeOf(PublishResult result) {
  switch (result) {
    case PublishResult::kWritten:
    case PublishResult::kNotWritten:
    case PublishResult::kNoVersionStamp:
    case PublishResult::kBadArguments:
    case PublishResult::kPasswordRefused:
      return static_cast<int>(result);
    default:
      return static_cast<int>(PublishResult::kNotWritten);
  }
}

// The result of the host's Publish and Save commands: 0 when the run came back (the user was
// told the outcome), -1 when nothing was started, 1 when it stopped or a text pointer was
// thrown, 2 for any other exception.
constexpr int commandResultOf(PublishResult result) {
  switch (result) {
    case PublishResult::kNotRun:
      return -1;
    case PublishResult::kAbandoned:
    case PublishResult::kThrewText:
      return 1;
    case PublishResult::kThrewOther:
      return 2;
    default:
      return 0;
  }
}
