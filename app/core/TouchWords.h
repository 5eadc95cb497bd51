// The touch information of a resistive controller as the settings program
// holds it between transfers: the 100 EEPROM words the factory page shows and
// edits, the files the advanced page transfers, and the values both pages
// cache. Everything here is touched on the GUI thread only.
#pragma once
#include <array>
#include <cstdint>
#include <string>

inline constexpr int kTouchWordCount = 100;
using TouchWords = std::array<std::int32_t, kTouchWordCount>;

// Word addresses the pages cache.
inline constexpr int kSensorTypeWord = 61;
inline constexpr int kSensitivityWord = 62;

// The controller's words as last read, or to be written by the factory page.
extern TouchWords CurrentWords;
// Earlier values the factory page compares against.
extern TouchWords PreviousWords;

enum TouchListMode : std::int32_t {
  kNothingRead = 0,
  kWordsRead = 1,  // the table holds words read from the controller
  kComparing = 2,  // previous and current words are both valid
};
extern std::int32_t ListMode;

// Copies of the controller's words 62 and 61, refreshed after every write.
inline constexpr std::int32_t kDefaultSensitivity = 200;
inline constexpr std::int32_t kDefaultSensorType = 5;
extern std::int32_t CachedSensitivity;
extern std::int32_t CachedSensorType;

// The files the advanced page chose for "Download Touch Inform." and
// "Write Touch Inform."; the transfer dialog reads them.
extern std::wstring DownloadPath;
extern std::wstring WritePath;

// Back to the start values (tests run several main windows in one process).
void ResetTouchWords();
