// The Qt dialogs behind the dialog service, and the scripted service of the tests.
#include "window/dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QTranslator>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "sql/transaction.h"
#include "text/details.h"
#include "text/invariant.h"
#include "window/graphics.h"
#include "window/window_object.h"

namespace vt {

namespace {

std::unique_ptr<DialogService>& current() {
    static std::unique_ptr<DialogService> service;
    return service;
}

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// "excel files(*.xls),*.xls,All(*.*),*.*" -> "excel files (*.xls);;All (*.*)": a description that
// names its patterns in brackets already has them replaced by the patterns, so each file type shows
// its pattern once.
QString qtFilter(const std::string& filter) {
    const QStringList parts = q(filter).split(',');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1].trimmed();
        patterns.replace(';', ' ');
        QString label = parts[i].trimmed();
        if (label.endsWith(')')) {
            const qsizetype open = label.lastIndexOf('(');
            if (open > 0) label = label.left(open).trimmed();
        }
        out << label + " (" + patterns + ")";
    }
    return out.join(";;");
}

// The file list writes sizes and dates in the desktop's own locale, whatever the program's: here they are
// written as the rest of the program writes them, in Chinese.
class ChineseFileColumns : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || (index.column() != 1 && index.column() != 3))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QLocale chinese(QLocale::Chinese, QLocale::China);
        if (index.column() == 3) return chinese.toString(files->lastModified(source), QLocale::ShortFormat);
        if (files->isDir(source)) return QString();
        return chinese.formattedDataSize(files->size(source));
    }
};

// The toolkit's own file dialog, not the desktop's: that one speaks the desktop's language.
void speakChinese(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new ChineseFileColumns(&dialog));
    // The date column as wide as a date and time written so, not cut in the middle.
    if (auto* view = dialog.findChild<QTreeView*>()) {
        const QString widest =
            QLocale(QLocale::Chinese, QLocale::China)
                .toString(QDateTime(QDate(2000, 12, 28), QTime(20, 58)), QLocale::ShortFormat);
        const int margins = 2 * view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, view);
        QHeaderView* header = view->header();
        const int wider =
            view->fontMetrics().horizontalAdvance(widest) + margins + 12 - header->sectionSize(3);
        if (wider > 0) {
            // The name gives up what the date takes, so the list keeps its width.
            header->resizeSection(0, std::max(header->sectionSize(0) - wider, header->sectionSize(0) / 2));
            header->resizeSection(3, header->sectionSize(3) + wider);
        }
    }
}

QString startPath(const FileRequest& r) {
    QString dir = q(r.directory).trimmed();
    dir.replace('\\', '/');
    if (dir.startsWith("./")) dir = dir.mid(2);
    if (r.path.empty()) return dir;
    return dir.isEmpty() ? q(r.path) : dir + "/" + q(r.path);
}

// What the toolkit's Chinese catalog leaves in English: the kinds of entry a file list names.
class ToolkitTextsNotInItsCatalog : public QTranslator {
  public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                      int /*n*/) const override {
        static constexpr std::pair<std::string_view, std::string_view> kTexts[] = {
            {"Folder", "文件夹"}, {"Drive", "驱动器"}, {"File", "文件"}, {"%1 File", "%1 文件"}};
        if (std::string_view(context ? context : "") != "QAbstractFileIconProvider") return {};
        for (const auto& [english, chinese] : kTexts)
            if (english == (source ? source : "")) return QString::fromUtf8(chinese.data(), chinese.size());
        return {};
    }
};

}  // namespace

void loadToolkitTranslations() {
    // The program speaks Chinese whatever the desktop's language: the toolkit's own texts (the file
    // dialog's buttons and columns) and its locale (a picker's calendar: months and week days).
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    if (!QCoreApplication::instance()) return;
    static QPointer<QTranslator> supplement;
    if (!supplement) {
        supplement = new ToolkitTextsNotInItsCatalog(QCoreApplication::instance());
        QCoreApplication::installTranslator(supplement);
    }
    static QPointer<QTranslator> translator;
    if (translator) return;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (t->load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(t);
        translator = t;
    } else {
        delete t;
    }
}

DialogService& dialogs() {
    if (!current()) current() = std::make_unique<QtDialogService>();
    return *current();
}

void setDialogService(std::unique_ptr<DialogService> service) {
    current() = std::move(service);
}

namespace {
// The window the clerk works in: the newest open window that holds the keyboard, else the newest shown.
std::string windowInFront() {
    const QWidget* focus = QApplication::focusWidget();
    const Window* front = nullptr;
    for (const Window* w : openWindows()) {
        const QWidget* top = w->widget();
        if (!top || !w->visible()) continue;
        if (!front || (focus && (top == focus || top->isAncestorOf(focus)))) front = w;
    }
    if (!front) return "no window";
    return front->className() + " \"" + front->title() + "\"";
}
}  // namespace

namespace {
std::function<void(const std::string&)> heldWorkCheck;
}  // namespace

void setHeldWorkCheck(std::function<void(const std::string&)> onHeld) {
    heldWorkCheck = std::move(onHeld);
}

void mustNotWaitHoldingWork(const std::string& title, const std::string& text) {
    if (!sqlca().holdsWritesOrLocks()) return;
    const std::string what = "the message box \"" + title + "\": " + text + " over " + windowInFront() +
                             " would wait for a person while the unit of work holds its writes or locks";
    if (heldWorkCheck) return heldWorkCheck(what);
    detail::invariantBroken(__FILE__, __LINE__, "!sqlca().holdsWritesOrLocks()", what.c_str());
}

namespace {
long boxesTold = 0;
}  // namespace

long messageBoxesTold() {
    return boxesTold;
}

int MessageBox(const std::string& title, const std::string& text, MsgIcon icon, MsgButtons buttons,
               int defaultButton) {
    ++boxesTold;
    Transaction& tx = sqlca();
    if (buttons == MsgButtons::OK && tx.holdsWritesOrLocks()) {
        // It asks nothing: it waits for the unit of work to let go, in the queue of what is told then.
        tx.afterUnitOfWork([=] { MessageBox(title, text, icon, buttons, defaultButton); });
        return 1;
    }
    DialogService& service = dialogs();
    if (heldWorkCheck && !service.tellsHeldWork()) mustNotWaitHoldingWork(title, text);
    return service.messageBox(title, text, icon, buttons, defaultButton);
}
int GetFileOpenName(FileRequest& request) {
    return dialogs().fileOpen(request);
}
int GetFileSaveName(FileRequest& request) {
    return dialogs().fileSave(request);
}
int GetFolder(const std::string& title, std::string& path) {
    return dialogs().chooseFolder(title, path);
}
namespace {
PrinterChoice& printerChoice() {
    static PrinterChoice choice;
    return choice;
}
}  // namespace

void setPrinterChoice(PrinterChoice choice) {
    printerChoice() = std::move(choice);
}

// A confirmed dialog whose printer cannot be made current answers -1, so that the script does not go on
// printing to a printer nobody chose.
int PrintSetup() {
    const PrinterChoice& choice = printerChoice();
    std::string printer = choice.current ? choice.current() : std::string();
    std::string file;
    const int r = dialogs().printSetup(printer, &file);
    if (r != 1 || !choice.choose) return r;
    if (choice.choose(printer) != 1) return -1;
    if (choice.chooseFile) choice.chooseFile(printer == "PDF" ? file : std::string());
    return 1;
}

// ---------------------------------------------------------------------------------------------------------

namespace {

QString buttonCaption(QMessageBox::StandardButton b) {
    switch (b) {
        case QMessageBox::Ok:
            return QStringLiteral("确定");
        case QMessageBox::Cancel:
            return QStringLiteral("取消");
        case QMessageBox::Yes:
            return QStringLiteral("是(&Y)");
        case QMessageBox::No:
            return QStringLiteral("否(&N)");
        case QMessageBox::Retry:
            return QStringLiteral("重试(&R)");
        case QMessageBox::Abort:
            return QStringLiteral("终止(&A)");
        case QMessageBox::Ignore:
            return QStringLiteral("忽略(&I)");
        default:
            return {};
    }
}

// How wide a window must be for its title bar to show `title` whole: the title in the title bar's font,
// beside the frame's icon and its three buttons (each about as wide as the bar is high) and the frame's
// room at each end.
int titleBarWidth(const QString& title) {
    const QFontMetrics m(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    const int button = m.height() + 6;
    return m.horizontalAdvance(title) + 4 * button + 2 * m.height();
}

// The type of a retrieval argument as the prompt names it.
std::string argumentTypeName(const std::string& type) {
    static const std::pair<const char*, const char*> names[] = {
        {"number", "数值"}, {"decimal", "数值"},        {"long", "数值"},          {"real", "数值"},
        {"string", "文本"}, {"char", "文本"},           {"date", "日期"},          {"datetime", "日期时间"},
        {"time", "时间"},   {"numberlist", "数值列表"}, {"stringlist", "文本列表"}};
    for (const auto& [from, to] : names)
        if (type == from) return to;
    return type;
}

// The label of an argument in the question: its name and its type in words.
std::string retrievalArgumentLabel(const RetrievalArgument& a) {
    return a.name + "（" + argumentTypeName(a.type) + "）";
}

}  // namespace

namespace {

// The keyboard as a box finds it: once the box is closed (by its keys, a click or its title bar) the
// keyboard goes back there, to the window and the field that had it, rather than to whichever window the
// window manager activates next, or to none. A field the script moves it to after the box takes it then.
class KeyboardBack {
  public:
    KeyboardBack() : field_(QApplication::focusWidget()) {}
    ~KeyboardBack() {
        QWidget* field = field_;
        if (!field || !field->isVisible() || !field->isEnabled()) return;
        QWidget* window = field->window();
        if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != window) return;
        if (QApplication::activeWindow() != window) window->activateWindow();
        if (QApplication::focusWidget() != field) field->setFocus(Qt::ActiveWindowFocusReason);
    }
    KeyboardBack(const KeyboardBack&) = delete;
    KeyboardBack& operator=(const KeyboardBack&) = delete;

  private:
    QPointer<QWidget> field_;
};

}  // namespace

int QtDialogService::messageBox(const std::string& title, const std::string& text, MsgIcon icon,
                                MsgButtons buttons, int defaultButton) {
    const KeyboardBack keyboardBack;
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(q(title));
    // What the clerk needs no word of waits behind the box's details button.
    const auto [message, details] = splitDetails(text);
    box.setText(q(message));
    if (!details.empty()) box.setDetailedText(q(details));
    switch (icon) {
        case MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MsgIcon::StopSign:
            box.setIcon(QMessageBox::Critical);
            break;
        case MsgIcon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MsgIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
    }
    std::vector<QMessageBox::StandardButton> order;
    switch (buttons) {
        case MsgButtons::OK:
            order = {QMessageBox::Ok};
            break;
        case MsgButtons::OKCancel:
            order = {QMessageBox::Ok, QMessageBox::Cancel};
            break;
        case MsgButtons::YesNo:
            order = {QMessageBox::Yes, QMessageBox::No};
            break;
        case MsgButtons::YesNoCancel:
            order = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
            break;
        case MsgButtons::RetryCancel:
            order = {QMessageBox::Retry, QMessageBox::Cancel};
            break;
        case MsgButtons::AbortRetryIgnore:
            order = {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
            break;
    }
    // The captions are the desk's own, whatever translations the toolkit finds.
    for (auto b : order) box.addButton(b)->setText(buttonCaption(b));
    if (defaultButton >= 1 && defaultButton <= static_cast<int>(order.size())) {
        box.setDefaultButton(order[defaultButton - 1]);
    }
    // The toolkit sizes the box by its text and buttons alone; a short text under a longer title would
    // leave the window manager room for "…" only. A row as wide as the title needs keeps it whole.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(
            new QSpacerItem(titleBarWidth(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
            grid->rowCount(), 0, 1, grid->columnCount());
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] == pressed) return static_cast<int>(i) + 1;
    }
    // Closed with the title bar: the last button (Cancel/No), as the platform's boxes answer.
    return static_cast<int>(order.size());
}

int QtDialogService::fileOpen(FileRequest& r) {
    QFileDialog dialog(QApplication::activeWindow(), q(r.title), startPath(r), qtFilter(r.filter));
    dialog.setFileMode(r.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    speakChinese(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return 0;
    r.files.clear();
    for (const auto& f : dialog.selectedFiles()) r.files.push_back(f.toStdString());
    r.path = r.files.front();
    return 1;
}

int QtDialogService::fileSave(FileRequest& r) {
    QFileDialog dialog(QApplication::activeWindow(), q(r.title), startPath(r), qtFilter(r.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(q(r.extension));
    speakChinese(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return 0;
    r.path = dialog.selectedFiles().front().toStdString();
    r.files = {r.path};
    return 1;
}

int QtDialogService::chooseFolder(const std::string& title, std::string& path) {
    QFileDialog dialog(QApplication::activeWindow(), q(title), q(path));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    speakChinese(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return 0;
    path = dialog.selectedFiles().front().toStdString();
    return 1;
}

// The program's "PDF" printer is Qt's PDF output; any other name is a print queue of the system.
int QtDialogService::printSetup(std::string& name, std::string* file) {
    QPrinter printer;
    if (name == "PDF") {
        printer.setOutputFormat(QPrinter::PdfFormat);
    } else if (!name.empty() && QPrinterInfo::availablePrinterNames().contains(q(name))) {
        printer.setPrinterName(q(name));
    }
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return 0;
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    name = toFile ? std::string("PDF") : printer.printerName().toStdString();
    if (file) *file = toFile ? printer.outputFileName().toStdString() : std::string();
    return 1;
}

int QtDialogService::chooseColor(long& color) {
    const QColor c = QColorDialog::getColor(colorFromLong(color), QApplication::activeWindow());
    if (!c.isValid()) return 0;
    color = longFromColor(c);
    return 1;
}

int QtDialogService::retrievalArguments(std::vector<RetrievalArgument>& arguments) {
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("请输入检索参数"));
    auto* form = new QFormLayout(&dialog);
    std::vector<QLineEdit*> edits;
    for (const RetrievalArgument& a : arguments) {
        auto* edit = new QLineEdit(q(a.value), &dialog);
        form->addRow(q(retrievalArgumentLabel(a)), edit);
        edits.push_back(edit);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted) return 0;
    for (size_t i = 0; i < arguments.size(); ++i) arguments[i].value = edits[i]->text().toStdString();
    return 1;
}

// ---------------------------------------------------------------------------------------------------------

ScriptedDialogService::ScriptedDialogService(std::function<void(const std::string&)> onUnexpected)
    : onUnexpected_(std::move(onUnexpected)) {
    if (!onUnexpected_) {
        onUnexpected_ = [](const std::string& what) {
            std::fprintf(stderr, "unscripted dialog: %s\n", what.c_str());
            std::abort();
        };
    }
}

const ScriptedDialogService::Shown& ScriptedDialogService::ShownList::operator[](size_t i) const {
    if (i < items_.size()) return items_[i];
    static const Shown none{Kind::MessageBox, "", ""};
    owner_.onUnexpected_("dialog " + std::to_string(i + 1) + " was read of " + std::to_string(items_.size()) +
                         " shown");
    return none;
}

ScriptedDialogService::Answer ScriptedDialogService::next(Shown shown, const std::string& what) {
    const Kind kind = shown.kind;
    shown_.items_.push_back(std::move(shown));
    // A box waiting for a person inside a unit of work that wrote or locked keeps every other desk that
    // needs those rows waiting as long: a refusal lets go first and speaks after.
    if (sqlca().holdsWritesOrLocks())
        onUnexpected_(what + " is shown while the unit of work holds its writes or locks");
    if (answers_.empty() || answers_.front().kind != kind) {
        onUnexpected_(answers_.empty() ? "no answer queued for " + what
                                       : "the next queued answer is for another dialog than " + what);
        return Answer{kind, 0, {}};
    }
    Answer a = answers_.front();
    answers_.pop_front();
    return a;
}

int ScriptedDialogService::messageBox(const std::string& title, const std::string& text, MsgIcon icon,
                                      MsgButtons buttons, int defaultButton) {
    return next({Kind::MessageBox, title, text, icon, buttons, defaultButton},
                "message box \"" + title + "\": " + text)
        .result;
}

int ScriptedDialogService::fileOpen(FileRequest& r) {
    Answer a = next({Kind::FileOpen, r.title, r.filter}, "file open dialog \"" + r.title + "\"");
    if (a.result == 1) {
        r.path = a.value;
        r.files = {a.value};
    }
    return a.result;
}

int ScriptedDialogService::fileSave(FileRequest& r) {
    Answer a = next({Kind::FileSave, r.title, r.filter}, "file save dialog \"" + r.title + "\"");
    if (a.result == 1) {
        r.path = a.value;
        r.files = {a.value};
    }
    return a.result;
}

int ScriptedDialogService::chooseFolder(const std::string& title, std::string& path) {
    Answer a = next({Kind::Folder, title, path}, "folder dialog \"" + title + "\"");
    if (a.result == 1) path = a.value;
    return a.result;
}

int ScriptedDialogService::printSetup(std::string& printer, std::string* file) {
    Answer a = next({Kind::PrintSetup, "", printer}, "print set-up dialog");
    if (a.result == 1 && !a.value.empty()) printer = a.value;
    if (a.result == 1 && file) *file = a.file;
    return a.result;
}

int ScriptedDialogService::chooseColor(long& color) {
    Answer a = next({Kind::Color, "", ""}, "colour dialog");
    if (a.result == 1) color = a.color;
    return a.result;
}

int ScriptedDialogService::retrievalArguments(std::vector<RetrievalArgument>& arguments) {
    std::string text;
    for (const RetrievalArgument& a : arguments) text += retrievalArgumentLabel(a) + "=" + a.value + "\n";
    Answer a = next({Kind::RetrievalArguments, "请输入检索参数", text}, "retrieval arguments dialog");
    if (a.result == 1) {
        size_t start = 0;
        for (RetrievalArgument& arg : arguments) {
            const size_t end = a.value.find('\n', start);
            if (end == std::string::npos) break;
            arg.value = a.value.substr(start, end - start);
            start = end + 1;
        }
    }
    return a.result;
}

}  // namespace vt
