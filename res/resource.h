// Numbers of the program's resources and of the dialog items the program addresses.
#pragma once

constexpr unsigned IDD_ABOUTBOX = 100;
constexpr unsigned IDS_ABOUTBOX = 101;
constexpr unsigned IDD_QUORVEL_DIALOG = 102;
constexpr unsigned IDR_MAINFRAME = 128;

// The system-menu command that opens the About box; the system keeps the low four bits.
constexpr unsigned IDM_ABOUTBOX = 0x0010;

constexpr int IDC_LINK_HOME = 1000;
constexpr int IDC_LINK_SPONSOR = 1001;
constexpr int IDC_EDIT_COUNTRY_RATE = 1002;
constexpr int IDC_EDIT_NET = 1003;
constexpr int IDC_EDIT_VAT = 1004;
constexpr int IDC_COMBO_COUNTRY = 1005;
constexpr int IDC_EDIT_GROSS = 1006;
constexpr int IDC_CHECK_THOUSANDS = 1007;
constexpr int IDC_BANNER = 1008;
constexpr int IDC_EDIT_RATE = 1009;
constexpr int IDC_LINK_MAKER = 2001;
