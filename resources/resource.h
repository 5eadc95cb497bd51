// Resource ids of the settings program Velmora and of capscreenmap.
// Dialog templates (resources/dialogs/*.rc) and the image table (resources/images.rc)
// refer to these names; program code uses them to find controls and resources.
// Several controls on different dialogs share a number; each use has its own name.

#ifndef VELMORA_RESOURCE_H
#define VELMORA_RESOURCE_H

#ifndef IDOK
#define IDOK                            1
#endif
#ifndef IDCANCEL
#define IDCANCEL                        2
#endif

// ---- Dialogs ---------------------------------------------------------------
#define IDD_TESTLIST_DIALOG             102   // CTestListDlg: main window
#define IDD_PROGRESS_DLG                153   // CProgressDlg: touch-information transfer
#define IDD_PASSWD_DLG                  166   // CPasswdDlg: factory password
#define IDD_VALUEDLG                    169   // CEditValue: one EEPROM word
#define IDD_DRAW_DLG                    171   // CDrawDlg: calibration grid drawing
#define IDD_GENERAL_DLG                 172   // GeneralDlg: resistive information page
#define IDD_MOUSE_DLG                   173   // MouseDlg: resistive mouse page
#define IDD_SOUND_DLG                   174   // SoundDlg: sound page
#define IDD_MONITOR_DLG                 175   // MonitorDlg: multi-monitor page
#define IDD_ADVANCE_DLG                 176   // AdvanceDlg: advanced page
#define IDD_ENG_DLG                     177   // EngDlg: factory page
#define IDD_EDGE_DLG                    178   // EdgeDlg: edge compensation page
#define IDD_MESSAGE_DLG                 181   // MessageDlg: wait dialog
#define IDD_PCT_MOUSE_DLG               182   // pPCTMouseDlg: PCT mouse and click page
#define IDD_PCT_GENERAL_DLG             183   // pPCTGeneralDlg: PCT information page

// ---- Icons -----------------------------------------------------------------
#define IDI_MAINFRAME                   128   // main window icon
#define IDI_SOUND                       130   // function list rows
#define IDI_INFO                        131   // information row (IDI_INFORMATION is the system icon)
#define IDI_ADVANCE                     132
#define IDI_MOUSE                       133
#define IDI_FACTORY                     134
#define IDI_EDGE                        180
#define IDI_MULTIMONITOR                1095

// ---- Bitmaps ---------------------------------------------------------------
// Display badges: IDB_DISPLAY1 + n shows the digit n + 1.
#define IDB_DISPLAY1                    144
#define IDB_DISPLAY2                    145
#define IDB_DISPLAY3                    146
#define IDB_DISPLAY4                    147
#define IDB_DISPLAY5                    148
#define IDB_DISPLAY6                    149
#define IDB_DISPLAY7                    150
#define IDB_DISPLAY8                    151
#define IDB_DISPLAY9                    152
// Split layouts shown in the display buttons' context menu.
#define IDB_SPLIT_4COLUMNS              156
#define IDB_SPLIT_3COLUMNS              157
#define IDB_SPLIT_2COLUMNS              158
#define IDB_SPLIT_4ROWS                 159
#define IDB_SPLIT_3ROWS                 160
#define IDB_SPLIT_2ROWS                 161
#define IDB_SPLIT_GRID                  162
#define IDB_SPLIT_NONE                  163

// ---- Main window (102) -----------------------------------------------------
#define IDC_FUNCTION_LIST               1001
#define IDC_PREV_DEVICES                1006  // "<"
#define IDC_NEXT_DEVICES                1007  // ">"
#define IDC_LANGUAGE_COMBO              1059
// Device buttons are created at run time with ids 3201 .. 3209.
#define IDC_DEVICE_BUTTON_FIRST         3201
#define IDC_DEVICE_BUTTON_LAST          3209

// ---- Transfer dialog (153) -------------------------------------------------
#define IDC_PROGRESS                    1066
#define IDC_LOAD_STATIC                 1067

// ---- Password dialog (166) -------------------------------------------------
#define IDC_PASSWD_STATIC               1075
#define IDC_PASSWD_EDIT                 1076
#define IDC_NOTICE_STATIC               1085

// ---- Value dialog (169) ----------------------------------------------------
#define IDC_VALUE_STATIC                1086
#define IDC_VALUE_EDIT                  1087

// ---- Information pages (172, 183) ------------------------------------------
#define IDC_UTILITY_STATIC              1011
#define IDC_FIRMWARE_STATIC             1014
#define IDC_INTERFACE_STATIC            1015
#define IDC_DISPLAY_STATIC              1016
#define IDC_LOGO                        1060
#define IDC_DISPLAY_BADGE               1062
#define IDC_SPARE_PICTURE               1063
#define IDC_FREE_DRAW                   1066
#define IDC_INFORMATION_GROUP           1094
#define IDC_XMLID1_STATIC               1125
#define IDC_XMLID2_STATIC               1126
#define IDC_ROTATION_STATIC             1131
#define IDC_SENSOR_TYPE_STATIC          1136
#define IDC_9POINTS_BUTTON              1043
// IDC_FIND_RS232 (1065) is the search button of 183 as well.

// ---- Mouse pages (173, 182) ------------------------------------------------
#define IDC_DRAWING_MODE                1029
#define IDC_BUTTON_MODE                 1030
#define IDC_DISABLE_MODE                1031
#define IDC_AUTO_RIGHT                  1032
#define IDC_MANUAL_RIGHT_BUTTON         1033
#define IDC_RIGHT_TIME                  1034
#define IDC_RIGHT_TIME_SLIDER           1035
#define IDC_RIGHT_TIME_EDIT             1036
#define IDC_SPEED_STATIC                1037
#define IDC_SPEED_SLIDER                1038
#define IDC_SPEED_EDIT                  1039
#define IDC_AREA_STATIC                 1040
#define IDC_AREA_SLIDER                 1041
#define IDC_AREA_EDIT                   1042
#define IDC_MOUSE_HID                   1045
#define IDC_DIGITIZER_HID               1046
#define IDC_TEST_SQUARE                 1088
#define IDC_HID_MODE_GROUP              1096
#define IDC_REPORT_MODE_GROUP           1098
#define IDC_RIGHT_CLICK_GROUP           1100
#define IDC_RIGHT_DOWN_POPUP            1106
#define IDC_DOUBLE_CLICK_GROUP          1107
#define IDC_AUTO_SET_HID                1110
#define IDC_MAP_DEVICE                  1122
#define IDC_MOUSE_RADIO                 1124
#define IDC_CLICK_TOUCH_RADIO           1125
#define IDC_RIGHT_DELAY_RADIO           1126
#define IDC_CLICK_RELEASE_RADIO         1127
#define IDC_CLICK_MODE_GROUP            1128
#define IDC_PCT_MULTIMONITOR_GROUP      1129
#define IDC_MULTIMONITOR_GROUP          1130
// A command with this id, sent from outside the program, makes the resistive
// mouse page refresh.
#define ID_REFRESH_MOUSE_PAGE           3801

// ---- Sound page (174) ------------------------------------------------------
#define IDC_PENDOWN                     1018
#define IDC_PENUP                       1019
#define IDC_AUDIO                       1020
#define IDC_BUZZER                      1021
#define IDC_FREQ_STATIC                 1022
#define IDC_DURATION_STATIC             1023
#define IDC_FREQ_SLIDER                 1024
#define IDC_DURATION_SLIDER             1025
#define IDC_FREQ_EDIT                   1026
#define IDC_DURATION_EDIT               1027
#define IDC_TESTSOUND_BUTTON            1028
#define IDC_CHANGE_AUDIO_DOWNSOUND      1093
#define IDC_CHANGE_AUDIO_UPSOUND        1094
#define IDC_SOUND_SOURCE_GROUP          1102
#define IDC_PLAY_SOUND_GROUP            1103

// ---- Multi-monitor page (175) ----------------------------------------------
#define IDC_DISPLAYS_GROUP              1058
#define IDC_CUSTOM_RANGE                1106
#define IDC_CUSTOM_RIGHT_EDIT           1111
#define IDC_CUSTOM_TOP_EDIT             1112
#define IDC_CUSTOM_BOTTOM_EDIT          1113
#define IDC_CUSTOM_RESOLUTION_GROUP     1114
#define IDC_CUSTOM_LEFT_STATIC          1115
#define IDC_CUSTOM_TOP_STATIC           1116
#define IDC_CUSTOM_RIGHT_STATIC         1117
#define IDC_CUSTOM_BOTTOM_STATIC        1118
#define IDC_CUSTOM_LEFT_EDIT            1119
#define IDC_CUSTOM_SETUP                1121
#define IDC_DRAG_SETTING                1122
// Display buttons are created at run time with ids 3601 .. 3609.
#define IDC_DISPLAY_BUTTON_FIRST        3601
#define IDC_DISPLAY_BUTTON_LAST         3609
// Context-menu commands of a display button.
#define ID_SPLIT_2COLUMNS               6001
#define ID_SPLIT_3COLUMNS               6002
#define ID_SPLIT_4COLUMNS               6003
#define ID_SPLIT_2ROWS                  6004
#define ID_SPLIT_3ROWS                  6005
#define ID_SPLIT_4ROWS                  6006
#define ID_SPLIT_GRID                   6007
#define ID_SPLIT_NONE                   6008

// ---- Advanced page (176) ---------------------------------------------------
#define IDC_25POINTS_BUTTON             1044
#define IDC_4PNTS_BUTTON                1061
#define IDC_FIND_RS232                  1065
#define IDC_SYSTEM_TOOL                 1067
#define IDC_TOUCH_TOOL                  1068
#define IDC_TOUCH_WTOOL                 1069
#define IDC_ROTATE_0                    1089
#define IDC_ROTATE_90                   1090
#define IDC_ROTATE_180                  1091
#define IDC_ROTATE_270                  1092
#define IDC_LINEARIZATION_GROUP         1095
#define IDC_SYSTEM_TOOL_GROUP           1097
#define IDC_ROTATION_GROUP              1101

// ---- Factory page (177) ----------------------------------------------------
#define IDC_SENSITIVITY_COMBO           1077
#define IDC_SENSITIVITY_STATIC          1078
#define IDC_SENSOR_COMBO                1079
#define IDC_AUTO_SENSE                  1080
#define IDC_EEPROM_LIST                 1081
#define IDC_LOAD_FILE                   1082
#define IDC_SAVE_FILE                   1083
#define IDC_READ_ALL                    1084
#define IDC_WRITE_ALL                   1085
#define IDC_CHANGE_VALUE                1086
#define IDC_DRAW_CALIB_DATA             1087

// ---- Edge compensation page (178) ------------------------------------------
#define IDC_COMPESATION_STATIC          1108
#define IDC_UP_EDGE_EDIT                1132
#define IDC_LEFT_EDGE_EDIT              1133
#define IDC_RIGHT_EDGE_EDIT             1134
#define IDC_BOTTOM_EDGE_EDIT            1135
#define IDC_UP_EDGE_SLIDER              2049
#define IDC_LEFT_EDGE_SLIDER            2050
#define IDC_RIGHT_EDGE_SLIDER           2051
#define IDC_BOTTOM_EDGE_SLIDER          2052
#define IDC_UP_EDGE                     2053
#define IDC_LEFT_EDGE                   2054
#define IDC_RIGHT_EDGE                  2055
#define IDC_BOTTOM_EDGE                 2056
#define IDC_SMALL_BTN1                  2057  // up: decrease
#define IDC_LARGE_BTN1                  2058  // up: increase
#define IDC_SMALL_BTN2                  2059  // left: decrease
#define IDC_SMALL_BTN3                  2060  // right: decrease
#define IDC_SMALL_BTN4                  2061  // bottom: decrease
#define IDC_LARGE_BTN2                  2062  // left: increase
#define IDC_LARGE_BTN3                  2063  // right: increase
#define IDC_LARGE_BTN4                  2064  // bottom: increase
// "0%" left and "500%" right of each slider.
#define IDC_UP_EDGE_MIN                 2066
#define IDC_UP_EDGE_MAX                 2067
#define IDC_LEFT_EDGE_MIN               2068
#define IDC_LEFT_EDGE_MAX               2069
#define IDC_RIGHT_EDGE_MIN              2070
#define IDC_RIGHT_EDGE_MAX              2071
#define IDC_BOTTOM_EDGE_MIN             2072
#define IDC_BOTTOM_EDGE_MAX             2073

// ---- Wait dialog (181) -----------------------------------------------------
#define IDC_MESSAGE_STATIC              1109

// ---- capscreenmap ----------------------------------------------------------
#define IDS_APP_TITLE                   103   // "Monitor_Matching" (unused)
#define IDS_HELLO                       106   // "Hello World!" (unused)
#define IDI_SCREENMAP                   107   // large window-class icon
#define IDI_SCREENMAP_SMALL             108   // small window-class icon
#define IDS_WINDOW_CLASS                109   // "MONITOR_MATCHING"

#endif
