/*
 * The style and flag values are bit masks that callers combine with | and CWnd tests with &; the
 * message numbers are matched one by one in WindowProc and DefWindowProc.
 */
#pragma once
#include "platform/HResult.h"
#include "platform/WinDef.h"

// Messages, styles and flags of the window shell, with the platform's values.

constexpr UINT WM_ICONERASEBKGND = 0x0027;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_QUERYDRAGICON = 0x0037;
constexpr UINT WM_SETICON = 0x0080;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;

constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;
// Includes the WS_CAPTION and WS_SYSMENU bits, so a window with this style gets its menu from
// GetSystemMenu.
constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_SETFONT = 0x40;

constexpr DWORD WS_EX_APPWINDOW = 0x00040000;

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
// SetWindowPos checks this flag before SWP_SHOWWINDOW, so hiding wins when both are given.
constexpr UINT SWP_HIDEWINDOW = 0x0080;

constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM ICON_BIG = 1;

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_SEPARATOR = 0x0800;

constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
