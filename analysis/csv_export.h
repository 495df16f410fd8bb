// CSV export of a run's history (RFC 4180 unless told: comma-separated, CR
// LF line ends, a header row of names with their units in brackets, a point
// as decimal separator whatever the locale; or the spreadsheet dialect of
// run/csv_dialect.h, semicolons and decimal commas). Times in ms, positions in mm,
// pressures as ratios to 101325 Pa [atm], the other quantities in the units
// of quantityInfo. Each file is written beside its final name and renamed
// when complete: an error leaves nothing under the final name.
#pragma once

#include <span>
#include <string>

#include "analysis/spectrum.h"
#include "run/csv_dialect.h"
#include "run/run_history.h"

// The time traces, one row per record: t [ms], the plenum pressure, the
// plenum temperature when the history holds it, the two sensors, and the
// pressure at every probe position [mm] (linear along the mesh that holds
// it, see RunHistory::traceAt).
void writeTracesCsv(const RunHistory& history, const std::string& path, std::span<const double> probesMm = {},
                    CsvDialect dialect = rfcCsv);

// The duct profile of every held quantity at record index k (0-based), one
// row per mesh: the mesh, its centre ("posizione"), its two ends [mm], then
// the quantities.
// RangeError for a record the history does not hold.
void writeProfileCsv(const RunHistory& history, int k, const std::string& path, CsvDialect dialect = rfcCsv);

// The whole position-time field in long form, one row per step and mesh
// (steps outer): t [ms], mesh centre [mm], every held quantity.
void writeFieldCsv(const RunHistory& history, const std::string& path, CsvDialect dialect = rfcCsv);

// A header cell of the RFC 4180 exports, quoted where it requires it.
std::string csvField(const std::string& text);

// An amplitude spectrum, one row per bin: f [Hz] and the amplitude in the
// trace's unit (unit, e.g. "atm").
void writeSpectrumCsv(const Spectrum& spectrum, const std::string& unit, const std::string& path,
                      CsvDialect dialect = rfcCsv);
