// The parameter list as both programs exchange it with spreadsheets: per group
// the entries' code texts, factory settings and set values. Export writes a
// CSV file (model line, column titles, date and time, then "code text,set
// value" per entry) or a workbook (a sheet per group: column names, titles,
// then one row per entry). Import checks each line's or row's code against
// the entry it lands on, then every value it took with the program's check
// of values; the first refusal is returned as the message to show.
#pragma once

#include <ctime>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shared/workbook/workbook.h"

struct ExchangeRow {
    std::string text;  // the code GG-NN, a blank and the name
    std::string factory;
    std::string set;
    // The CSV line or the sheet row (from 0) the values came from; -1: none.
    int source = -1;
    // The import changed the factory setting, or the set value.
    bool factoryChanged = false;
    bool setChanged = false;
    // Why the set value cannot be held, when the file gave again the value the
    // project held (a drive's read may bring one outside its range): such a
    // value is taken back, so a file the program wrote imports unchanged.
    std::string keptFault{};
};
// The entries of each group, groups in table order.
using ExchangeTable = std::vector<std::vector<ExchangeRow>>;

// Why the project cannot hold values of a table, by (group, entry): the set
// values, or with `factory` the factory settings, each text naming the
// parameter, the value and why. A program's check of values gives it.
using ExchangeFaults = std::map<std::pair<size_t, size_t>, std::string>;
using ExchangeCheck = std::function<ExchangeFaults(const ExchangeTable& table, bool factory)>;

// The values of a table's set column, or of its factory column, by (group,
// entry).
using ExchangeValues = std::vector<std::vector<std::string>>;
// The exchange's check from a check of values alone: `check` gets the column
// that the exchange asks about.
ExchangeCheck ColumnCheck(std::function<ExchangeFaults(const ExchangeValues& values)> check);

// Whether an import changed the project's values: an entry's text, factory
// setting or set value, or the entries themselves. An import that changed
// nothing leaves the project's modified state as it was, so a file just
// exported and imported again asks for no save; one that changed a value
// marks the project modified, so the change is never lost at exit unasked.
bool ExchangeValuesDiffer(const ExchangeTable& before, const ExchangeTable& after);

// A program's numbered texts for the exchange.
struct ExchangeTexts {
    int columnParameter = 0;  // column titles
    int columnFactory = 0;
    int columnSet = 0;
    int csvModel = 0;  // the model line's label, the name follows directly
    int csvDate = 0;   // labels of the date and time fields, ": " follows
    int csvTime = 0;
    int csvLineRefused = 0;      // "%d(%s)": the line's number (from 1, as an editor shows it) and text
    int workbookUnreadable = 0;  // put before every workbook refusal
    int sheetMissing = 0;        // "%s": the sheet
    int columnMissing = 0;       // "%s %s": the sheet and the column name
    int rowRefused = 0;          // "%s %s %s %s": sheet, row, expected code, the row's code
    int extraRow = 0;            // "%s %s %s": sheet, row, the row's code
    int notAWorkbook = 0;
    int workbookTooLarge = 0;
    int oldWorkbookFormat = 0;
    int fileNotOpened = 0;  // a CSV file that cannot be read or written
    int fileNotWritten = 0;
    int exported = 0;
    int cellRefused = 0;  // "%s %s %s": sheet, cell, why its value cannot be held
    int keptValues = 0;   // put before the list of values taken back that cannot be held
};

// The sheet of a group of the table.
using SheetNamer = std::string (*)(int groupIndex);

// Column names in a sheet's first row; the second row holds the column titles.
inline constexpr const char* kExchangeCodeColumn = "Parameter";
inline constexpr const char* kExchangeFactoryColumn = "Factory_Setting";
inline constexpr const char* kExchangeSetColumn = "Current_Value";

Workbook ExchangeWorkbookOf(const ExchangeTable& table, SheetNamer sheetName, const ExchangeTexts& texts);
std::vector<std::string> ExchangeCsvLines(const ExchangeTable& table, const std::string& modelName,
                                          const std::tm& now, const ExchangeTexts& texts);

// Factory settings and set values of a workbook into the table, from the
// columns named Factory_Setting and Current_Value; a row past the group's
// entries or naming another parameter is refused, and so is a value the
// check refuses when the row changes it. A set value the project held is
// taken back even when the check refuses it, its fault kept in the row.
std::optional<std::string> ApplyExchangeWorkbook(ExchangeTable& table, const Workbook& workbook,
                                                 SheetNamer sheetName, const ExchangeTexts& texts,
                                                 const ExchangeCheck& check);
// Set values of CSV lines into the table, from the fourth line on, each
// line's code checked against the next entry's and a value it changes by the
// check (a value the project held is taken back as the workbook's is).
std::optional<std::string> ApplyExchangeCsv(ExchangeTable& table, const std::vector<std::string>& lines,
                                            const ExchangeTexts& texts, const ExchangeCheck& check);

// The closing message of an import into the table: the text `done` and,
// when the import took back values that cannot be held, each of them once.
std::string ImportedText(int done, const ExchangeTable& table, const ExchangeTexts& texts);

// Files, each failure shown with its path and reason.
bool WriteExchangeCsv(const std::vector<std::string>& lines, const std::string& path,
                      const ExchangeTexts& texts);
bool WriteExchangeWorkbook(const Workbook& workbook, const std::string& path, const ExchangeTexts& texts);
bool ReadExchangeCsv(const std::string& path, std::vector<std::string>& lines, const ExchangeTexts& texts);
bool ReadExchangeWorkbook(const std::string& path, Workbook& workbook, const ExchangeTexts& texts);

// A text of the bundle with its "%d" and "%s" places filled in order; never
// through printf, since the text comes from a file.
std::string FormatExchangeText(int id, std::initializer_list<std::string> arguments);

// How an import reads a file, by its extension in any case.
enum class ImportFormat { Workbook, OldWorkbook, Csv, Unknown };
ImportFormat ImportFormatOf(const std::string& path);
// Runs the import of the file's format; an .xls file gets its message, an
// unknown extension does nothing. False when nothing was imported.
bool ImportExchangeFile(const std::string& path, const std::function<bool()>& importWorkbook,
                        const std::function<bool()>& importCsv, const ExchangeTexts& texts);

// The path an export of the format writes: the name as chosen when it ends in
// the format's extension (in any case), else with the extension added, so a
// workbook is never written under a CSV name, nor CSV text under a workbook's.
std::string ExportPathOf(const std::string& chosen, ImportFormat format);
// The path an export of the format writes, from the name chosen in a save
// dialog that asked about replacing the name as typed: ExportPathOf, and when
// that is another name under which a file stands, the question `replaceText`
// (the bundle's string, filled with the path) decides. Nothing when the user
// keeps that file.
std::optional<std::string> ConfirmedExportPath(const std::string& chosen, ImportFormat format, int replaceText);
