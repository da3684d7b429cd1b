// The object types, the method table, and how a call is looked up, its parameters read and its
// result written.

#include <array>
#include <cstdlib>

#include "core/code_page.h"
#include "core/format.h"
#include "core/log.h"
#include "core/program_end.h"
#include "interfaces/object_server/connection.h"
#include "interfaces/object_server/method_codes.h"
#include "interfaces/object_server/object_model.h"
#include "interfaces/object_server/object_server.h"

namespace {

using namespace object_type;

constexpr WServerObjectType kObjectTypes[] = {
    {"WBitmap", "Bitmap", kBitmap, kNone},
    {"WGrob", "Grob", kGrob, kNone},
    {"WButton", "Button", kButton, kGrob},
    {"WLabel", "Label", kLabel, kGrob},
    {"WListBox", "ListBox", kListBox, kGrob},
    {"WEdit", "Edit", kEdit, kGrob},
    {"WBar", "Progress", kBar, kGrob},
    {"WCheckBox", "CheckBox", kCheckBox, kGrob},
    {"WColorBox", "ColorBox", kColorBox, kGrob},
    {"WBevel", "Bevel", kBevel, kGrob},
    {"WMemo", "Memo", kMemo, kGrob},
    {"WPaintBox", "PaintBox", kPaintBox, kGrob},
    {"WGrid", "", kGrid, kGrob},
    {"WWindow", "Window", kWindow, kNone},
    {"WPrintJob", "PrintJob", kPrintJob, kNone},
    {"WTable", "", kTable, kNone},
    {"WServer", "", kServer, kNone},
};

constexpr WServerMethod kMethods[] = {
    {object_type::kServer, "QueryInterface", "", 'X', kServerQueryInterface, ""},
    {object_type::kServer, "CreateObject", "SI", 'I', kServerCreateObject, "name, persist_id"},
    {object_type::kServer, "CreateObjectWithID", "SII", 'V', kServerCreateObjectWithID,
     "name, persist_id, id"},
    {object_type::kServer, "DeleteObject", "R", 'V', kServerDeleteObject, "id"},
    {object_type::kServer, "DeletePersistentObjects", "I", 'V', kServerDeletePersistentObjects,
     "persist_id"},
    {object_type::kServer, "GetVersion", "", 'I', kServerGetVersion, ""},
    {object_type::kServer, "InvalidateScreen", "", 'V', kServerInvalidateScreen, ""},
    {object_type::kServer, "RefreshNow", "", 'V', kServerRefreshNow, ""},
    {object_type::kServer, "RunPlugIns", "S", 'I', kServerRunPlugIns, "path"},
    {object_type::kServer, "GetCurrencyFormat", "", 'S', kServerGetCurrencyFormat, ""},
    {object_type::kServer, "GetTerminalNumber", "", 'I', kServerGetTerminalNumber, ""},
    {object_type::kServer, "GetWorkDate", "", 'I', kServerGetWorkDate, ""},
    {object_type::kServer, "Warning", "S", 'V', kServerWarning, "message"},
    {object_type::kServer, "Error", "IS", 'V', kServerError, "type, message"},
    {object_type::kServer, "InjectCardData", "SI", 'V', kServerInjectCardData, "data, data_type"},
    {object_type::kServer, "SendDeviceMessage", "IB", 'V', kServerSendDeviceMessage,
     "device, data"},
    {object_type::kServer, "Query", "SR", 'V', kServerQuery, "query, table"},
    {object_type::kServer, "SetClipboard", "S", 'V', kServerSetClipboard, "new_content"},
    {object_type::kServer, "GetClipboard", "", 'S', kServerGetClipboard, ""},
    {object_type::kServer, "InjectEmployeeCard", "SI", 'V', kServerInjectEmployeeCard,
     "data, data_type"},
    {object_type::kServer, "SendToDisplay", "IX", 'V', kServerSendToDisplay, "device, content"},
    {object_type::kServer, "SendDeviceExternalMessage", "SS", 'V', kServerSendDeviceExternalMessage,
     "device, data"},
    {object_type::kServer, "ClearCardData", "", 'V', kServerClearCardData, ""},
    {object_type::kWindow, "Init", "IIIIS", 'V', kWindowInit, "left, top, width, height, caption"},
    {object_type::kWindow, "Hide", "", 'V', kWindowHide, ""},
    {object_type::kWindow, "Show", "I", 'V', kWindowShow, "state"},
    {object_type::kWindow, "IsVisible", "", 'I', kWindowIsVisible, ""},
    {object_type::kWindow, "DoEvents", "II", 'I', kWindowDoEvents, "reserved1, reserved2"},
    {object_type::kWindow, "Invalidate", "", 'V', kWindowInvalidate, ""},
    {object_type::kWindow, "SetSize", "II", 'V', kWindowSetSize, "width, height"},
    {object_type::kWindow, "MoveTo", "III", 'V', kWindowMoveTo, "left, top, force"},
    {object_type::kWindow, "GetWidth", "", 'I', kWindowGetWidth, ""},
    {object_type::kWindow, "GetHeight", "", 'I', kWindowGetHeight, ""},
    {object_type::kWindow, "SetFocusTo", "R", 'V', kWindowSetFocusTo, "grob"},
    {object_type::kWindow, "SetBackColor", "I", 'V', kWindowSetBackColor, "color"},
    {object_type::kWindow, "GetBackColor", "", 'I', kWindowGetBackColor, ""},
    {object_type::kWindow, "ComponentCount", "", 'I', kWindowComponentCount, ""},
    {object_type::kWindow, "GetComponent", "I", 'R', kWindowGetComponent, "index"},
    {object_type::kWindow, "GetFocusComponent", "", 'R', kWindowGetFocusComponent, ""},
    {object_type::kWindow, "AddComponent", "R", 'V', kWindowAddComponent, "grob"},
    {object_type::kWindow, "RemoveComponent", "R", 'V', kWindowRemoveComponent, "grob"},
    {object_type::kWindow, "SetControlList", "R", 'V', kWindowSetControlList, "list"},
    {object_type::kWindow, "SetCaption", "S", 'V', kWindowSetCaption, "caption"},
    {object_type::kWindow, "GetCaption", "", 'S', kWindowGetCaption, ""},
    {object_type::kWindow, "SetActiveLayer", "I", 'V', kWindowSetActiveLayer, "layer"},
    {object_type::kWindow, "GetActiveLayer", "", 'I', kWindowGetActiveLayer, ""},
    {object_type::kWindow, "SetCreationLayer", "I", 'V', kWindowSetCreationLayer, "layer"},
    {object_type::kWindow, "SetCardEdit", "RI", 'V', kWindowSetCardEdit, "edit, card_mask"},
    {object_type::kWindow, "PollEvents", "", 'I', kWindowPollEvents, ""},
    {object_type::kPrintJob, "Add", "S", 'V', kPrintJobAdd, "text"},
    {object_type::kPrintJob, "AddCr", "S", 'V', kPrintJobAddCr, "text"},
    {object_type::kPrintJob, "AddCenterCr", "S", 'V', kPrintJobAddCenterCr, "text"},
    {object_type::kPrintJob, "AddDoubleCenterCr", "S", 'V', kPrintJobAddDoubleCenterCr, "text"},
    {object_type::kPrintJob, "AddSeq", "I", 'V', kPrintJobAddSeq, "index"},
    {object_type::kPrintJob, "AddDocLine", "S", 'V', kPrintJobAddDocLine, "text"},
    {object_type::kPrintJob, "AddDoc", "II", 'V', kPrintJobAddDoc, "doc, head_foot"},
    {object_type::kPrintJob, "AddSepLine", "I", 'V', kPrintJobAddSepLine, "type"},
    {object_type::kPrintJob, "ListStart", "S", 'V', kPrintJobListStart, "text"},
    {object_type::kPrintJob, "ListAdd", "S", 'V', kPrintJobListAdd, "text"},
    {object_type::kPrintJob, "ListEnd", "", 'V', kPrintJobListEnd, ""},
    {object_type::kPrintJob, "LineCount", "", 'I', kPrintJobLineCount, ""},
    {object_type::kPrintJob, "Clear", "", 'V', kPrintJobClear, ""},
    {object_type::kPrintJob, "Invert", "", 'V', kPrintJobInvert, ""},
    {object_type::kPrintJob, "CopyFrom", "R", 'V', kPrintJobCopyFrom, "printjob"},
    {object_type::kPrintJob, "SendTo", "I", 'V', kPrintJobSendTo, "printer"},
    {object_type::kTable, "Init", "SX", 'V', kTableInit, "table_name, structure"},
    {object_type::kTable, "Size", "", 'I', kTableSize, ""},
    {object_type::kTable, "FetchRecord", "I", 'X', kTableFetchRecord, "index"},
    {object_type::kTable, "DeleteRecord", "X", 'I', kTableDeleteRecord, "record"},
    {object_type::kTable, "UpdateRecord", "X", 'I', kTableUpdateRecord, "record"},
    {object_type::kTable, "CopyTo", "R", 'V', kTableCopyTo, "result"},
    {object_type::kTable, "Join", "RIRSS", 'V', kTableJoin,
     "result, inner, master, field_this, field_master"},
    {object_type::kTable, "Filter", "RSIS", 'V', kTableFilter, "result, field, operation, value"},
    {object_type::kTable, "FilterIn", "RSRS", 'V', kTableFilterIn,
     "result, field, master, field_master"},
    {object_type::kTable, "FilterNotIn", "RSRS", 'V', kTableFilterNotIn,
     "result, field, master, field_master"},
    {object_type::kTable, "Union", "RR", 'V', kTableUnion, "result, table"},
    {object_type::kTable, "Select", "RS", 'V', kTableSelect, "result, fields"},
    {object_type::kTable, "Sort", "RSI", 'V', kTableSort, "result, field, ascending"},
    {object_type::kTable, "First", "RI", 'V', kTableFirst, "result, rec_count"},
    {object_type::kTable, "Group", "RS", 'V', kTableGroup, "result, group_ops"},
    {object_type::kTable, "Unite", "RR", 'V', kTableUnite, "result, table"},
    {object_type::kTable, "NameFields", "RS", 'V', kTableNameFields, "result, names"},
    {object_type::kTable, "Cast", "RR", 'V', kTableCast, "result, model_table"},
    {object_type::kTable, "ApplyChanges", "RR", 'V', kTableApplyChanges, "original, final"},
    {object_type::kTable, "GenID", "", 'I', kTableGenID, ""},
    {object_type::kTable, "AddToListBox", "R", 'V', kTableAddToListBox, "listbox"},
    {object_type::kTable, "AddToListBoxWithColor", "R", 'V', kTableAddToListBoxWithColor,
     "listbox"},
    {object_type::kTable, "FetchKey", "X", 'X', kTableFetchKey, "key_data"},
    {object_type::kBitmap, "Init", "II", 'V', kBitmapInit, "width, height"},
    {object_type::kBitmap, "SetSize", "II", 'V', kBitmapSetSize, "width, height"},
    {object_type::kBitmap, "Plot", "III", 'V', kBitmapPlot, "x, y, color"},
    {object_type::kBitmap, "Pixel", "II", 'I', kBitmapPixel, "x, y"},
    {object_type::kBitmap, "Clear", "I", 'V', kBitmapClear, "color"},
    {object_type::kBitmap, "FillRect", "IIIII", 'V', kBitmapFillRect,
     "xtop, ytop, xbot, ybot, color"},
    {object_type::kBitmap, "FillRectLight", "IIIII", 'V', kBitmapFillRectLight,
     "xtop, ytop, xbot, ybot, percentage"},
    {object_type::kBitmap, "FillRoundRect", "IIIIII", 'V', kBitmapFillRoundRect,
     "xtop, ytop, xbot, ybot, radius, color"},
    {object_type::kBitmap, "LineH", "IIII", 'V', kBitmapLineH, "xleft, xright, y, color"},
    {object_type::kBitmap, "LineV", "IIII", 'V', kBitmapLineV, "x, ytop, ybot, color"},
    {object_type::kBitmap, "Rect", "IIIII", 'V', kBitmapRect, "xtop, ytop, xbot, ybot, color"},
    {object_type::kBitmap, "RectLight", "IIIII", 'V', kBitmapRectLight,
     "xtop, ytop, xbot, ybot, percentage"},
    {object_type::kBitmap, "FocusRect", "IIII", 'V', kBitmapFocusRect, "xtop, ytop, xbot, ybot"},
    {object_type::kBitmap, "OutText", "IIIIIS", 'V', kBitmapOutText,
     "x, y, font, align, color, str"},
    {object_type::kBitmap, "OutTextLight", "IIIIIS", 'V', kBitmapOutTextLight,
     "x, y, font, align, percentage, str"},
    {object_type::kBitmap, "OutTextShadow", "IIIIIS", 'V', kBitmapOutTextShadow,
     "x, y, font, align, color, str"},
    {object_type::kBitmap, "PatternRect", "IIIISII", 'V', kBitmapPatternRect,
     "xtop, ytop, xbot, ybot, pat, color1, color2"},
    {object_type::kBitmap, "Blit", "IIRIIIII", 'V', kBitmapBlit,
     "destx, desty, src, srcx, srcy, width, height, mode"},
    {object_type::kBitmap, "StretchBlit", "IIIIRIIIII", 'V', kBitmapStretchBlit,
     "destx, desty, destwidth, destheight, src, srcx, srcy, srcwidth, srcheight, mode"},
    {object_type::kBitmap, "BlitScaleDown", "IIRIIII", 'V', kBitmapBlitScaleDown,
     "destx, desty, src, scalemultx, scaledivx, scalemulty, scaledivy"},
    {object_type::kBitmap, "Ellipse", "IIIII", 'V', kBitmapEllipse, "xc, yc, xr, yr, color"},
    {object_type::kBitmap, "FillEllipse", "IIIII", 'V', kBitmapFillEllipse,
     "xc, yc, xr, yr, color"},
    {object_type::kBitmap, "FillEllipseLight", "IIIII", 'V', kBitmapFillEllipseLight,
     "xc, yc, xr, yr, percentage"},
    {object_type::kBitmap, "FillTriangle", "IIIII", 'V', kBitmapFillTriangle,
     "x1, y1, x2, y2, color"},
    {object_type::kBitmap, "Bevel", "IIIIII", 'V', kBitmapBevel,
     "xtop, ytop, xbot, ybot, type, color"},
    {object_type::kBitmap, "ScaleDown", "I", 'V', kBitmapScaleDown, "scale"},
    {object_type::kBitmap, "ScaleDownMask", "I", 'V', kBitmapScaleDownMask, "scale"},
    {object_type::kBitmap, "ScaleUp", "I", 'V', kBitmapScaleUp, "scale"},
    {object_type::kBitmap, "Crop", "IIII", 'V', kBitmapCrop, "xtop, ytop, xbot, ybot"},
    {object_type::kBitmap, "ClipPush", "IIII", 'V', kBitmapClipPush, "xtop, ytop, xbot, ybot"},
    {object_type::kBitmap, "ClipPop", "", 'V', kBitmapClipPop, ""},
    {object_type::kBitmap, "LoadFromData", "B", 'V', kBitmapLoadFromData, "framebuffer"},
    {object_type::kGrob, "SetEnableState", "I", 'V', kGrobSetEnableState, "state"},
    {object_type::kGrob, "IsEnabled", "", 'I', kGrobIsEnabled, ""},
    {object_type::kGrob, "SetVisibleState", "I", 'V', kGrobSetVisibleState, "state"},
    {object_type::kGrob, "IsVisible", "", 'I', kGrobIsVisible, ""},
    {object_type::kGrob, "SetDimensions", "IIII", 'V', kGrobSetDimensions,
     "left, top, width, height"},
    {object_type::kGrob, "Invalidate", "", 'V', kGrobInvalidate, ""},
    {object_type::kGrob, "SetCode", "I", 'V', kGrobSetCode, "code"},
    {object_type::kGrob, "GetCode", "", 'I', kGrobGetCode, ""},
    {object_type::kGrob, "GetCaption", "", 'S', kGrobGetCaption, ""},
    {object_type::kGrob, "SetCaption", "S", 'V', kGrobSetCaption, "caption"},
    {object_type::kGrob, "SetLayer", "I", 'V', kGrobSetLayer, "layer"},
    {object_type::kGrob, "GetLayer", "", 'I', kGrobGetLayer, ""},
    {object_type::kGrob, "Click", "III", 'I', kGrobClick, "x, y, key"},
    {object_type::kButton, "Init", "RIIIISIII", 'V', kButtonInit,
     "window, left, top, width, height, caption, code, color, hotkey"},
    {object_type::kButton, "GetState", "", 'I', kButtonGetState, ""},
    {object_type::kButton, "SetState", "I", 'V', kButtonSetState, "state"},
    {object_type::kButton, "SetType", "I", 'V', kButtonSetType, "type"},
    {object_type::kButton, "SetColor", "I", 'V', kButtonSetColor, "color"},
    {object_type::kButton, "GetColor", "", 'I', kButtonGetColor, ""},
    {object_type::kButton, "SetTextSize", "I", 'V', kButtonSetTextSize, "size"},
    {object_type::kButton, "SetBitmap", "R", 'V', kButtonSetBitmap, "bitmap"},
    {object_type::kLabel, "Init", "RIISIIII", 'V', kLabelInit,
     "window, left, top, txt, size, color, direction, cwidth"},
    {object_type::kLabel, "SetCaption", "S", 'V', kLabelSetCaption, "caption"},
    {object_type::kLabel, "GetCaption", "", 'S', kLabelGetCaption, ""},
    {object_type::kLabel, "SetBoundBox", "III", 'V', kLabelSetBoundBox, "width, height, align"},
    {object_type::kListBox, "Init", "RIIIISI", 'V', kListBoxInit,
     "window, left, top, width, height, caption, hotkey"},
    {object_type::kListBox, "Add", "SI", 'V', kListBoxAdd, "text, code"},
    {object_type::kListBox, "AddComplete", "SDII", 'V', kListBoxAddComplete,
     "text, price, code, color"},
    {object_type::kListBox, "AddInOrder", "SII", 'V', kListBoxAddInOrder, "text, code, color"},
    {object_type::kListBox, "AddFrom", "R", 'V', kListBoxAddFrom, "source_list"},
    {object_type::kListBox, "RemoveIndex", "I", 'V', kListBoxRemoveIndex, "index"},
    {object_type::kListBox, "Remove", "I", 'V', kListBoxRemove, "code"},
    {object_type::kListBox, "Order", "", 'V', kListBoxOrder, ""},
    {object_type::kListBox, "Sort", "", 'V', kListBoxOrder, ""},
    {object_type::kListBox, "OrderCodes", "II", 'V', kListBoxOrderCodes, "mult, base"},
    {object_type::kListBox, "AssignCodes", "II", 'V', kListBoxOrderCodes, "mult, base"},
    {object_type::kListBox, "Clear", "", 'V', kListBoxClear, ""},
    {object_type::kListBox, "SelectedCode", "", 'I', kListBoxSelectedCode, ""},
    {object_type::kListBox, "SelectedIndex", "", 'I', kListBoxSelectedIndex, ""},
    {object_type::kListBox, "IndexFromCode", "I", 'I', kListBoxIndexFromCode, "code"},
    {object_type::kListBox, "GetScrPos", "", 'I', kListBoxGetScrPos, ""},
    {object_type::kListBox, "MoveRel", "I", 'V', kListBoxMoveRel, "step"},
    {object_type::kListBox, "Size", "", 'I', kListBoxSize, ""},
    {object_type::kListBox, "GetType", "", 'I', kListBoxGetType, ""},
    {object_type::kListBox, "SetSelected", "I", 'V', kListBoxSetSelected, "code"},
    {object_type::kListBox, "SetSelectedIndex", "I", 'I', kListBoxSetSelectedIndex, "index"},
    {object_type::kListBox, "SetSelectedName", "S", 'I', kListBoxSetSelectedName, "name"},
    {object_type::kListBox, "SelectLast", "", 'V', kListBoxSelectLast, ""},
    {object_type::kListBox, "SelectFirst", "", 'V', kListBoxSelectFirst, ""},
    {object_type::kListBox, "SetAllMarks", "I", 'V', kListBoxSetAllMarks, "state"},
    {object_type::kListBox, "SetMarkByCode", "II", 'V', kListBoxSetMarkByCode, "code, state"},
    {object_type::kListBox, "GetMarkByCode", "I", 'I', kListBoxGetMarkByCode, "code"},
    {object_type::kListBox, "CountMarks", "", 'I', kListBoxCountMarks, ""},
    {object_type::kListBox, "SetButton", "", 'V', kListBoxSetButton, ""},
    {object_type::kListBox, "ButtonPressed", "", 'V', kListBoxButtonPressed, ""},
    {object_type::kListBox, "ToggleCheck", "", 'I', kListBoxToggleCheck, ""},
    {object_type::kListBox, "MakeTableList", "", 'V', kListBoxMakeTableList, ""},
    {object_type::kListBox, "MakeCheckList", "R", 'V', kListBoxMakeCheckList, "button"},
    {object_type::kListBox, "MakeTreeList", "", 'V', kListBoxMakeTreeList, ""},
    {object_type::kListBox, "SetType", "I", 'V', kListBoxSetType, "type"},
    {object_type::kListBox, "SetStyle", "II", 'V', kListBoxSetStyle, "font, space"},
    {object_type::kListBox, "SetBackColor", "I", 'V', kListBoxSetBackColor, "color"},
    {object_type::kListBox, "GetBackColor", "", 'I', kListBoxGetBackColor, ""},
    {object_type::kListBox, "SetShowSelection", "I", 'V', kListBoxSetShowSelection, "state"},
    {object_type::kListBox, "SetCodeOnNoChange", "I", 'V', kListBoxSetCodeOnNoChange, "state"},
    {object_type::kListBox, "SetTextSelected", "S", 'V', kListBoxSetTextSelected, "new_text"},
    {object_type::kListBox, "GetTextSelected", "", 'S', kListBoxGetTextSelected, ""},
    {object_type::kListBox, "GetTextFromIndex", "I", 'S', kListBoxGetTextFromIndex, "index"},
    {object_type::kListBox, "SetTabs", "IS", 'V', kListBoxSetTabs, "count, tabs"},
    {object_type::kListBox, "CodeFromIndex", "I", 'I', kListBoxCodeFromIndex, "index"},
    {object_type::kListBox, "SetScrPos", "I", 'V', kListBoxSetScrPos, "pos"},
    {object_type::kListBox, "SetSelectedData", "ISI", 'V', kListBoxSetSelectedData,
     "code, text, color"},
    {object_type::kEdit, "Init", "RIIISIIISIIII", 'V', kEditInit,
     "window, left, top, width, text, type, edit, code, caption, hotkey, max_chars, password, "
     "side_size"},
    {object_type::kEdit, "SetText", "S", 'V', kEditSetText, "text"},
    {object_type::kEdit, "GetText", "", 'S', kEditGetText, ""},
    {object_type::kEdit, "SetBig", "", 'V', kEditSetBig, ""},
    {object_type::kEdit, "SetPrecision", "I", 'V', kEditSetPrecision, "digits"},
    {object_type::kEdit, "SetEdit", "I", 'V', kEditSetEdit, "state"},
    {object_type::kEdit, "CanEdit", "", 'I', kEditCanEdit, ""},
    {object_type::kEdit, "SetSideText", "I", 'V', kEditSetSideText, "size"},
    {object_type::kEdit, "SetType", "I", 'V', kEditSetType, "type"},
    {object_type::kBar, "Init", "RIIIISII", 'V', kBarInit,
     "window, left, top, width, color, caption, max_value, code"},
    {object_type::kBar, "SetValue", "I", 'V', kBarSetValue, "value"},
    {object_type::kBar, "GetValue", "", 'I', kBarGetValue, ""},
    {object_type::kCheckBox, "Init", "RIIISII", 'V', kCheckBoxInit,
     "window, left, top, width, caption, code, hotkey"},
    {object_type::kCheckBox, "SetState", "I", 'V', kCheckBoxSetState, "state"},
    {object_type::kCheckBox, "GetState", "", 'I', kCheckBoxGetState, ""},
    {object_type::kCheckBox, "SetColor", "I", 'V', kCheckBoxSetColor, "color"},
    {object_type::kCheckBox, "GetColor", "", 'I', kCheckBoxGetColor, ""},
    {object_type::kColorBox, "Init", "RIIIIII", 'V', kColorBoxInit,
     "window, left, top, color, code, height, editable"},
    {object_type::kColorBox, "SetColor", "I", 'V', kColorBoxSetColor, "color"},
    {object_type::kColorBox, "GetColor", "", 'I', kColorBoxGetColor, ""},
    {object_type::kBevel, "Init", "RIIIIII", 'V', kBevelInit,
     "window, left, top, width, height, down, depth"},
    {object_type::kMemo, "Init", "RIIIISI", 'V', kMemoInit,
     "window, left, top, width, height, caption, code"},
    {object_type::kMemo, "SetText", "S", 'V', kMemoSetText, "text"},
    {object_type::kMemo, "GetText", "", 'S', kMemoGetText, ""},
    {object_type::kMemo, "SetReadOnly", "I", 'V', kMemoSetReadOnly, "state"},
    {object_type::kMemo, "IsReadOnly", "", 'I', kMemoIsReadOnly, ""},
    {object_type::kMemo, "SetDefaults", "II", 'V', kMemoSetDefaults, "size, color"},
    {object_type::kMemo, "Clear", "", 'V', kMemoClear, ""},
    {object_type::kGrid, "Init", "RIIIISI", 'V', kGridInit,
     "window, left, top, width, height, caption, code"},
    {object_type::kGrid, "GetCell", "II", 'X', kGridGetCell, "row, col"},
    {object_type::kGrid, "SetCell", "IIX", 'V', kGridSetCell, "row, col, data"},
    {object_type::kGrid, "ClearRange", "IIII", 'V', kGridClearRange, "row, col, width, height"},
    {object_type::kGrid, "InsertCol", "I", 'V', kGridInsertCol, "pos"},
    {object_type::kGrid, "DeleteCol", "I", 'V', kGridDeleteCol, "pos"},
    {object_type::kGrid, "InsertRow", "I", 'V', kGridInsertRow, "pos"},
    {object_type::kGrid, "DeleteRow", "I", 'V', kGridDeleteRow, "pos"},
    {object_type::kGrid, "SetSize", "II", 'V', kGridSetSize, "rows, cols"},
    {object_type::kGrid, "SetFixedRows", "I", 'V', kGridSetFixedRows, "rows"},
    {object_type::kGrid, "SetFixedCols", "I", 'V', kGridSetFixedCols, "cols"},
    {object_type::kGrid, "SetRowHeight", "ID", 'V', kGridSetRowHeight, "pos, height"},
    {object_type::kGrid, "SetColWidth", "ID", 'V', kGridSetColWidth, "pos, width"},
    {object_type::kGrid, "GetCursorRow", "", 'I', kGridGetCursorRow, ""},
    {object_type::kGrid, "GetCursorCol", "", 'I', kGridGetCursorCol, ""},
    {object_type::kGrid, "SetSBVisible", "II", 'V', kGridSetSBVisible, "vert, horiz"},
    {object_type::kGrid, "GetRowCount", "", 'I', kGridGetRowCount, ""},
    {object_type::kGrid, "GetColCount", "", 'I', kGridGetColCount, ""},
    {object_type::kPaintBox, "Init", "RIIIIR", 'V', kPaintBoxInit,
     "window, left, top, width, height, bitmap"},
    {object_type::kPaintBox, "SetBitmap", "R", 'V', kPaintBoxSetBitmap, "bitmap"},
    {object_type::kPaintBox, "ReleaseBitmap", "", 'V', kPaintBoxReleaseBitmap, ""},
    {object_type::kPaintBox, "MaskMode", "I", 'V', kPaintBoxMaskMode, "state"},
};

// The letters, their type texts for the self-description, and how many of each a method may take.
struct Letter {
  char letter;
  std::string_view type_text;
  int limit;
};
constexpr Letter kLetters[] = {{'I', "int", 12},    {'D', "double", 2},   {'S', "string", 4},
                               {'B', "binblob", 2}, {'R', "resource", 4}, {'X', "xml", 2}};
constexpr std::string_view kParameterLetters = "IDSBRX";

std::string_view TypeText(char letter) {
  if (letter == 'V') return "void";
  for (const Letter& known : kLetters) {
    if (known.letter == letter) return known.type_text;
  }
  return {};
}

std::vector<std::string> ParameterNames(const WServerMethod& method) {
  std::vector<std::string> names;
  std::string_view rest = method.parameter_names;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    std::string_view name = rest.substr(0, comma);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    names.emplace_back(name);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return names;
}

// A leaf's leading decimal integer, as atol reads it.
int LeadingInteger(std::string_view text) {
  return static_cast<int>(std::atol(std::string(text).c_str()));
}

bool HasTextValue(const SMLnode& node) { return !node.is_element() || node.ChildCount() == 0; }

// Fills the parameters from the request; the failure text otherwise.
std::optional<std::string_view> ReadParameters(const WServerMethod& method, const SMLnode& request,
                                               const WServerClient& client,
                                               MethodParameters& parameters) {
  if (method.letters.empty()) return std::nullopt;
  const SMLnode* pars = request.Find("data.pars");
  if (pars == nullptr) return "Void arguments to non-void method call";
  int position = 0;
  for (const char letter : method.letters) {
    LogMessage(LogClass::kWServer, 4, "parsing par %d", position + 1);
    const SMLnode* node = pars->Child(position++);
    if (node == nullptr) return "Insuficient arguments";
    switch (letter) {
      case 'I':
        if (!HasTextValue(*node)) return "Not a valid integer";
        parameters.ints[parameters.int_count++] = LeadingInteger(node->Text());
        break;
      case 'D': {
        if (!HasTextValue(*node)) return "Not a valid floating point value";
        const double value = std::strtod(node->Text().c_str(), nullptr);
        if (!(value <= 1e299)) return "Not a valid floating point value";
        parameters.doubles[parameters.double_count++] = value;
        break;
      }
      case 'S': parameters.texts[parameters.text_count++] = Utf8ToOwnText(node->Text()); break;
      case 'B': parameters.blobs[parameters.blob_count++] = node->Binary(); break;
      case 'R': {
        WServerResource* resource = HasTextValue(*node)
                                        ? FindResource(LeadingInteger(node->Text()), client.number)
                                        : nullptr;
        if (resource == nullptr) return kInvalidResource;
        parameters.resources[parameters.resource_count++] = resource;
        break;
      }
      case 'X': parameters.trees[parameters.tree_count++] = node; break;
      default: return "Unknown parameter type";
    }
  }
  if (position < pars->ChildCount()) return "Too many arguments";
  return std::nullopt;
}

std::string_view TypeName(const WServerResource* resource) {
  if (resource == nullptr) return "Server";
  const WServerObjectType* type = FindObjectType(resource->type);
  return type ? type->name : std::string_view("?");
}

}  // namespace

std::span<const WServerObjectType> ObjectTypes() { return kObjectTypes; }
std::span<const WServerMethod> MethodTable() { return kMethods; }

const WServerObjectType* FindObjectType(int code) {
  for (const WServerObjectType& type : kObjectTypes) {
    if (type.code == code) return &type;
  }
  return nullptr;
}

const WServerObjectType* FindObjectTypeByName(std::string_view name) {
  for (const WServerObjectType& type : kObjectTypes) {
    if (type.name == name || (!type.alias.empty() && type.alias == name)) return &type;
  }
  return nullptr;
}

bool IsOfType(int type, int wanted) {
  for (const WServerObjectType* at = FindObjectType(type); at != nullptr;
       at = at->parent == kNone ? nullptr : FindObjectType(at->parent)) {
    if (at->code == wanted) return true;
  }
  return false;
}

MethodLookup FindMethod(int type, std::string_view name) {
  for (int at = type; at != kNone;) {
    const WServerObjectType* row = FindObjectType(at);
    if (row == nullptr) return {.failure = "Invalid object type"};
    for (const WServerMethod& method : kMethods) {
      if (method.type == at && method.name == name) return {.method = &method};
    }
    at = row->parent;
  }
  return {.failure = "Object doesn't support method"};
}

void WServerCallMethod(const WServerMethod& method, WServerResource* resource,
                       const SMLnode& request, WServerClient& client) {
  LogMessage(LogClass::kWServer, 2, "Call %s.%s", TypeName(resource), method.name);
  MethodParameters parameters;
  if (const std::optional<std::string_view> failure =
          ReadParameters(method, request, client, parameters)) {
    return WServerReplyError(request, client, *failure);
  }
  SMLnode reply;
  SMLnode* data = WServerBuildReply(reply, request);
  MethodCall call{method, resource, parameters, request, client};
  // A tree result is filled by the method, so it stands before the status.
  SMLnode scratch("result");
  if (method.result == 'X') call.result = data ? &data->AddElement("result") : &scratch;
  if (!CallFits(call)) return WServerReplyError(request, client, kNotEnoughMemory);
  const MethodAnswer answer = WServerInvoke(call);
  MeasureCall(call);
  if (answer.failure) return WServerReplyError(request, client, *answer.failure);
  if (call.answered || data == nullptr) return;
  const std::int64_t number = FindWServerClient(client.number) ? client.number : 0;
  if (number == 0) return;
  LogMessage(LogClass::kWServer, 3, "reply %d", static_cast<int>(answer.integer));
  data->AddInt("status", 0);
  switch (method.result) {
    case 'I': data->AddInt("result", answer.integer); break;
    case 'S': data->AddText("result", OwnTextToUtf8(answer.text)); break;
    case 'R':
      if (answer.resource) data->AddInt("result", answer.resource->id);
      break;
    default: break;
  }
  WServerSendMessage(reply, client);
}

void WServerCheckMethodTable() {
  for (const WServerMethod& method : kMethods) {
    for (const char letter : method.letters) {
      if (kParameterLetters.find(letter) == std::string_view::npos) {
        FatalError(
            Format("wserver: unknown parameter type '%c' in method '%s'\n", letter, method.name));
      }
    }
    for (const Letter& known : kLetters) {
      if (std::ranges::count(method.letters, known.letter) > known.limit) {
        FatalError(Format("wserver: too many parameters of type '%c' in method '%s'\n",
                          known.letter, method.name));
      }
    }
  }
}

void DescribeInterface(SMLnode& result) {
  result.AddElement("properties").AddInt("version", kWServerVersion);
  SMLnode& objects = result.AddElement("objects");
  for (const WServerObjectType& type : kObjectTypes) {
    SMLnode& object = objects.AddElement(type.name);
    if (const WServerObjectType* parent = FindObjectType(type.parent)) {
      object.AddText("parent", parent->name);
    }
    SMLnode& methods = object.AddElement("methods");
    for (const WServerMethod& method : kMethods) {
      if (method.type != type.code) continue;
      SMLnode& entry = methods.AddElement(method.name);
      entry.AddText("return", TypeText(method.result));
      if (method.letters.empty()) continue;
      SMLnode& params = entry.AddElement("params");
      const std::vector<std::string> names = ParameterNames(method);
      for (std::size_t i = 0; i < method.letters.size(); ++i) {
        params.AddText(i < names.size() ? names[i] : std::string(), TypeText(method.letters[i]));
      }
    }
  }
}

MethodAnswer WServerInvoke(MethodCall& call) {
  const int code = call.method.code;
  if (code < 0x100) return InvokeServerMethod(call);
  switch (code >> 8) {
    case 0x08: return InvokeBitmapMethod(call);
    case 0x1F: return InvokeWindowMethod(call);
    case 0x28: return InvokePrintJobMethod(call);
    case 0x29: return InvokeTableMethod(call);
    default: return InvokeWidgetMethod(call);
  }
}
