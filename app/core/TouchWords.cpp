/*
 * Defines the shared touch state with its start values; ResetTouchWords puts every one of them
 * back.
 */
#include "TouchWords.h"

TouchWords CurrentWords{};
TouchWords PreviousWords{};
std::int32_t ListMode = kNothingRead;
std::int32_t CachedSensitivity = kDefaultSensitivity;
std::int32_t CachedSensorType = kDefaultSensorType;
std::wstring DownloadPath;
std::wstring WritePath;

void ResetTouchWords() {
  CurrentWords.fill(0);
  PreviousWords.fill(0);
  ListMode = kNothingRead;
  CachedSensitivity = kDefaultSensitivity;
  CachedSensorType = kDefaultSensorType;
  DownloadPath.clear();
  WritePath.clear();
}
