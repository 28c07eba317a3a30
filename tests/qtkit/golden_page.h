// The compare of a printed page's text dump with its reference file, kept beside the test. With
// VANTOREL_UPDATE_GOLDEN set the page is written to the file first: run the test once so after a
// deliberate change of the layout, read the new file and check it in.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace vt::test {

// Fails the test when `page` (without its last line break) is not what `reference` holds; a missing
// file is a fatal failure.
inline void expectGoldenPage(const std::string& page, const QString& reference) {
    if (std::getenv("VANTOREL_UPDATE_GOLDEN")) {
        QFile out(reference);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray::fromStdString(page + "\n"));
    }
    QFile in(reference);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly))
        << "no reference page: run this test once with VANTOREL_UPDATE_GOLDEN=1 and check the file";
    EXPECT_EQ(page + "\n", in.readAll().toStdString());
}

}  // namespace vt::test
