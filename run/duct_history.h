// Reading one duct of a system's results: from a system's NetCDF file the
// duct's group, from a system's text files the duct's own file beside the
// first ("<stem>.NAME.cnd", run/system_run.h).
#pragma once

#include <string>

#include "run/run_history.h"

// duct "": readHistory(path). Otherwise the history of the duct of that
// name; InputError (key "condotto") naming the ducts there are when the
// results are of a single duct or of a system without it.
RunHistory readDuctHistory(const std::string& path, const std::string& duct);
