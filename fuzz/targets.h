// The entry points of the fuzz targets: each takes one input as bytes and feeds it to one parser of the
// program, with the checks the parser promises (a syntax text that parses writes itself back in a form
// that parses again). The fuzzers built with VANTOREL_FUZZ call them, and so does the replay test of the
// ordinary build, over the seed corpus and every input that ever failed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vt::fuzz {

using Target = int (*)(const uint8_t* data, size_t size);

// Data-window syntax: parse, write back, parse again.
int dataWindowSyntax(const uint8_t* data, size_t size);
// An expression over a small data store with rows: parse, and evaluate on every row when it parses.
int expression(const uint8_t* data, size_t size);
// A T-SQL statement translated for every back-end.
int tsqlTranslation(const uint8_t* data, size_t size);
// The WHERE splicer: the SELECT up to the first line break, the condition after it.
int whereSplice(const uint8_t* data, size_t size);
// Tab-separated rows imported into a data store of every column type.
int import(const uint8_t* data, size_t size);
// An ini file: read, write a key, read again.
int iniFile(const uint8_t* data, size_t size);
// An entry typed into a cell: the column's type on the first line ("decimal(2)", "date", ...), its edit
// mask on the second, the typed text after; a value it gives is typed again from its own text.
int typedEntry(const uint8_t* data, size_t size);
// Retrieval arguments as the clerk answers them, one per line, for a data store whose SELECT reads an
// argument of every type, retrieved from an embedded database.
int retrievalArguments(const uint8_t* data, size_t size);
// The PDF printer's writer: drawing steps read from the bytes (new pages of any paper; texts in UTF-8 and
// characters of every plane in faces with and without their glyphs, drawn as text or as glyph runs; glyph
// ids of a face, past its last glyph too; pens, brushes, shapes, pictures, clips and transforms) drawn on
// the writer, whose file must then be a whole document.
int pdfWriter(const uint8_t* data, size_t size);

struct NamedTarget {
    std::string_view name;  // the folder of its corpus
    Target run;
};
// Every target, by the name of its corpus folder.
inline constexpr NamedTarget kTargets[] = {
    {"dw_syntax", dataWindowSyntax},
    {"expression", expression},
    {"tsql", tsqlTranslation},
    {"where_splice", whereSplice},
    {"import", import},
    {"ini", iniFile},
    {"typed_entry", typedEntry},
    {"retrieval_arguments", retrievalArguments},
    {"pdf_writer", pdfWriter},
};

}  // namespace vt::fuzz
