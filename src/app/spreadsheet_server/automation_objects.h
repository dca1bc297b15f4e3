// The automation objects of our spreadsheet server: the application, its workbook collection,
// a workbook and a column range, each answering by name exactly the members the export uses.
#pragma once

#include <windows.h>
#include <oaidl.h>

// A new application object with one reference, for the class factory.
IDispatch* CreateSpreadsheetApplication();
