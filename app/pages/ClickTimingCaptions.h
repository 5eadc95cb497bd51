// Captions of the right-click and double-click groups, which both mouse pages show.
#pragma once
#include "SettingsPage.h"
#include "resource.h"

inline const Caption kClickTimingCaptions[] = {
    {IDC_RIGHT_CLICK_GROUP, L"MOUSE_PAGE", L"ONPAINT_TITLE_2"},
    {IDC_AUTO_RIGHT, L"MOUSE_PAGE", L"IDC_AUTO_RIGHT"},
    {IDC_RIGHT_TIME, L"MOUSE_PAGE", L"IDC_RIGHT_TIME", L"", L" (sec)"},
    {IDC_DOUBLE_CLICK_GROUP, L"MOUSE_PAGE", L"ONPAINT_TITLE_3"},
    {IDC_SPEED_STATIC, L"MOUSE_PAGE", L"IDC_SPEED_STATIC", L"", L" (ms)"},
    {IDC_AREA_STATIC, L"MOUSE_PAGE", L"IDC_AREA_STATIC", L"", L" (px)"},
};
