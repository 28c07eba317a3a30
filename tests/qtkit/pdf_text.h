// The text of a printed PDF as pdftotext reads it (package poppler-utils), its lines laid out as on the
// page and its pages separated by form feeds; "" when the tool is missing, for the test to skip.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <string>
#include <vector>

namespace vt::test {

inline std::string pdfText(const std::string& path) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) return {};
    QProcess p;
    p.start("pdftotext", {"-layout", QString::fromStdString(path), "-"});
    p.waitForFinished(20000);
    return p.readAllStandardOutput().toStdString();
}

// A word of a printed PDF and its box on its page, in points from the page's top-left corner, as
// `pdftotext -bbox` reads it (the text drawn, whether or not the page shows it).
struct PdfWord {
    int page = 0;  // from 1
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// The words of every page of a PDF in reading order; none when pdftotext is missing.
inline std::vector<PdfWord> pdfWordBoxes(const std::string& path) {
    std::vector<PdfWord> words;
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) return words;
    QProcess p;
    p.start("pdftotext", {"-bbox", QString::fromStdString(path), "-"});
    p.waitForFinished(20000);
    const std::string html = p.readAllStandardOutput().toStdString();
    int page = 0;
    for (size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        if (html.compare(at, 6, "<page ") == 0) ++page;
        if (html.compare(at, 6, "<word ") != 0) continue;
        const size_t close = html.find('>', at);
        const size_t end = html.find("</word>", close);
        PdfWord word{page, html.substr(close + 1, end - close - 1)};
        double* box[4] = {&word.xMin, &word.yMin, &word.xMax, &word.yMax};
        const char* keys[4] = {"xMin=\"", "yMin=\"", "xMax=\"", "yMax=\""};
        for (int k = 0; k < 4; ++k)
            if (const size_t v = html.find(keys[k], at); v < close) *box[k] = std::stod(html.substr(v + 6));
        words.push_back(std::move(word));
    }
    return words;
}

}  // namespace vt::test
