#pragma once

// Resource identifiers of the program.
#define IDM_ABOUTBOX 0x0010
#define IDS_ABOUTBOX 101
#define IDD_TARNBY_DIALOG 102
#define IDR_MAINFRAME 128
#define IDC_WAIT_CURSOR 129
#define ID_HELP 0xE146
