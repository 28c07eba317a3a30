// The dialog service: message boxes, file open/save dialogs, folder browsing, print set-up and colour
// choice, all behind one interface.
//
// The program runs with the Qt dialogs (QtDialogService). Tests install a ScriptedDialogService: each
// answer is queued in advance, every dialog shown is recorded (title, text, ...), and a dialog that finds
// no queued answer is reported through the failure handler instead of waiting for a person.
//
// No box waits for a person while the unit of work of sqlca() holds writes or locks
// (Transaction::holdsWritesOrLocks): a person reading it would keep every other desk waiting for them.
// MessageBox keeps the rule itself, in the program as in the tests: a box of one button (MsgButtons::OK)
// asked then asks nothing, so it answers 1 at once and waits in the unit of work's one queue
// (Transaction::afterUnitOfWork), shown once the COMMIT or ROLLBACK that ends the unit has let go, after
// what was queued before it. A question asked then (a box of several buttons) is a fault of its window:
// the scripted service reports it to its failure handler, and MessageBox, for every other service (the
// program's own, the sweeps' of the tests), reports it naming the box and the window in front to the
// held-work handler wherever the tests run (setHeldWorkCheck, which the test programs set to fail the
// test that asked; mustNotWaitHoldingWork). The program itself shows such a question as it is: stopping
// there would lose what the clerk typed.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vt {

// Gives the toolkit's own texts (the standard buttons of message boxes, the edit menus of text fields)
// in Chinese, as the rest of the interface, from the toolkit's translations (package
// qt6-translations-l10n); the system's own texts stay as they are. Each program calls it at its start; safe
// to call again.
void loadToolkitTranslations();

enum class MsgIcon { Information, StopSign, Exclamation, Question, None };
enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

// A file dialog's request and, on return, the chosen path.
struct FileRequest {
    std::string title;
    std::string extension;           // default extension, without the dot ("xls")
    std::string filter;              // "excel files(*.xls),*.xls" pairs: description, pattern, ...
    std::string directory;           // initial folder
    std::string path;                // in: proposed name; out: chosen path (or the first when several)
    std::vector<std::string> files;  // out: chosen files when several may be chosen
    bool multiple = false;
};

// One retrieval argument that a retrieve was called without: its name and type word as the data object
// declares them, and its value as text (prefilled on the way in, as typed on the way out; empty is null).
struct RetrievalArgument {
    std::string name;
    std::string type;
    std::string value;
};

class DialogService {
  public:
    virtual ~DialogService() = default;
    // The 1-based index of the pressed button; `defaultButton` is 1-based too.
    virtual int messageBox(const std::string& title, const std::string& text, MsgIcon icon,
                           MsgButtons buttons, int defaultButton) = 0;
    // 1 chosen, 0 cancelled, -1 error.
    virtual int fileOpen(FileRequest& request) = 0;
    virtual int fileSave(FileRequest& request) = 0;
    // 1 chosen (path set), 0 cancelled.
    virtual int chooseFolder(const std::string& title, std::string& path) = 0;
    // Starts on `printer` (the program's current printer; "" for the system's default) and, when
    // confirmed, sets it to the chosen printer's name ("PDF" for a print to a file) and `file`, when
    // given, to the file the person chose for it ("" for none). 1 confirmed, 0 cancelled.
    virtual int printSetup(std::string& printer, std::string* file = nullptr) = 0;
    // 1 chosen (colour set, a long value), 0 cancelled.
    virtual int chooseColor(long& color) = 0;
    // The data-window layer's request for the retrieval arguments a retrieve lacks: a modal dialog lists
    // each argument with its type and its value. 1 confirmed (values set), 0 cancelled.
    virtual int retrievalArguments(std::vector<RetrievalArgument>& arguments) = 0;
    // Whether the service itself tells a dialog shown while sqlca() holds writes or locks (the scripted
    // service, to its failure handler); otherwise MessageBox checks it.
    virtual bool tellsHeldWork() const { return false; }
};

// The check of a question MessageBox asks: when sqlca() holds writes or locks, tells the box's title and
// text and the window in front to the held-work handler, and goes on to show the box. Without a handler
// (setHeldWorkCheck) it writes them to standard error and aborts, in every build (the invariant check of
// the runtime, text/invariant.h, kept in the normal build too).
void mustNotWaitHoldingWork(const std::string& title, const std::string& text);
// Whether MessageBox makes that check for a service that does not tell held work itself, and what it does
// with a box that would wait: the test programs fail the test that asked (and the rest of the program
// runs on); empty turns the check off, as in the program, where such a question still shows and waits.
void setHeldWorkCheck(std::function<void(const std::string& what)> onHeld);

// The service in use. Without a call to setDialogService() it is a QtDialogService.
DialogService& dialogs();
void setDialogService(std::unique_ptr<DialogService> service);

// The script functions. MessageBox answers the button pressed (1-based); a box of one button asked while
// sqlca() holds writes or locks answers 1 and shows once its unit of work has ended (see above).
int MessageBox(const std::string& title, const std::string& text, MsgIcon icon = MsgIcon::Information,
               MsgButtons buttons = MsgButtons::OK, int defaultButton = 1);
// How many message boxes MessageBox has shown or queued to show since the program started: a caller that
// lets a script refuse something reads it around the script to learn whether the script said why.
long messageBoxesTold();
int GetFileOpenName(FileRequest& request);
int GetFileSaveName(FileRequest& request);
int GetFolder(const std::string& title, std::string& path);
// The print set-up dialog on the program's current printer; a confirmed choice becomes the current
// printer. 1 confirmed, 0 cancelled, -1 when the choice cannot be applied.
int PrintSetup();

// How PrintSetup reads and changes the program's current printer. The print module installs its own
// printer choice here; without it the dialog starts on the system's default and the choice is dropped.
struct PrinterChoice {
    std::function<std::string()> current;
    std::function<int(const std::string&)> choose;  // 1 applied, -1 refused
    // The file chosen for a print to a file ("" for none), handed over after the printer was applied.
    std::function<void(const std::string&)> chooseFile{};
};
void setPrinterChoice(PrinterChoice choice);

class QtDialogService : public DialogService {
  public:
    int messageBox(const std::string& title, const std::string& text, MsgIcon icon, MsgButtons buttons,
                   int defaultButton) override;
    int fileOpen(FileRequest& request) override;
    int fileSave(FileRequest& request) override;
    int chooseFolder(const std::string& title, std::string& path) override;
    int printSetup(std::string& printer, std::string* file = nullptr) override;
    int chooseColor(long& color) override;
    int retrievalArguments(std::vector<RetrievalArgument>& arguments) override;
};

class ScriptedDialogService : public DialogService {
  public:
    enum class Kind { MessageBox, FileOpen, FileSave, Folder, PrintSetup, Color, RetrievalArguments };

    // One dialog as it was shown.
    struct Shown {
        Kind kind;
        std::string title;
        std::string text;  // message text, the file filter, or the printer a print set-up started on
        MsgIcon icon = MsgIcon::Information;
        MsgButtons buttons = MsgButtons::OK;
        int defaultButton = 1;
    };
    // One prepared answer: the result, and for file, folder and colour dialogs the chosen value.
    struct Answer {
        Kind kind;
        int result;
        std::string value;
        long color = 0;
        std::string file = {};  // a print set-up's file
    };

    // Called with a description when a dialog finds no answer of its kind at the head of the queue, or
    // is shown while the unit of work holds writes or locks. Default: print it and abort, so an
    // unscripted dialog can never wait for a person.
    explicit ScriptedDialogService(std::function<void(const std::string&)> onUnexpected = {});

    void answerMessageBox(int button) { answers_.push_back({Kind::MessageBox, button, {}}); }
    void answerFileOpen(std::string path) {
        answers_.push_back({Kind::FileOpen, path.empty() ? 0 : 1, path});
    }
    void answerFileSave(std::string path) {
        answers_.push_back({Kind::FileSave, path.empty() ? 0 : 1, path});
    }
    void answerFolder(std::string path) { answers_.push_back({Kind::Folder, path.empty() ? 0 : 1, path}); }
    // `printer`: the printer the person picks (empty keeps the one the dialog started on); `file`: the
    // file named for a print to a file.
    void answerPrintSetup(int result, std::string printer = {}, std::string file = {}) {
        answers_.push_back({Kind::PrintSetup, result, std::move(printer), 0, std::move(file)});
    }
    void answerColor(int result, long color) { answers_.push_back({Kind::Color, result, {}, color}); }
    // `values`: the texts typed into the retrieval arguments' boxes (result 1), in order.
    void answerRetrievalArguments(int result, const std::vector<std::string>& values = {}) {
        std::string typed;
        for (const std::string& v : values) typed += v + "\n";
        answers_.push_back({Kind::RetrievalArguments, result, typed});
    }

    // The dialogs shown, in order. A read of one that was not shown (past the end, the first or the last
    // of none) is told to the failure handler and answers an empty box, so that a test whose window
    // never showed a box fails where it reads it and goes on to its next check.
    class ShownList {
      public:
        size_t size() const { return items_.size(); }
        bool empty() const { return items_.empty(); }
        std::vector<Shown>::const_iterator begin() const { return items_.begin(); }
        std::vector<Shown>::const_iterator end() const { return items_.end(); }
        const Shown& operator[](size_t i) const;
        const Shown& front() const { return (*this)[0]; }
        const Shown& back() const { return (*this)[items_.empty() ? 0 : items_.size() - 1]; }

      private:
        friend class ScriptedDialogService;
        explicit ShownList(const ScriptedDialogService& owner) : owner_(owner) {}
        const ScriptedDialogService& owner_;
        std::vector<Shown> items_;
    };
    const ShownList& shown() const { return shown_; }
    size_t pendingAnswers() const { return answers_.size(); }
    // Takes back the answer queued last, for a dialog that may or may not be shown.
    void withdrawLastAnswer() {
        if (!answers_.empty()) answers_.pop_back();
    }
    void clear() {
        shown_.items_.clear();
        answers_.clear();
    }

    int messageBox(const std::string& title, const std::string& text, MsgIcon icon, MsgButtons buttons,
                   int defaultButton) override;
    int fileOpen(FileRequest& request) override;
    int fileSave(FileRequest& request) override;
    int chooseFolder(const std::string& title, std::string& path) override;
    int printSetup(std::string& printer, std::string* file = nullptr) override;
    int chooseColor(long& color) override;
    // Recorded with the arguments as "name type=value" lines in `text`.
    int retrievalArguments(std::vector<RetrievalArgument>& arguments) override;
    bool tellsHeldWork() const override { return true; }

  private:
    // Records the dialog and answers the next answer of `kind`, or a failure report and a "cancel" answer.
    Answer next(Shown shown, const std::string& what);

    std::function<void(const std::string&)> onUnexpected_;
    std::deque<Answer> answers_;
    ShownList shown_{*this};
};

}  // namespace vt
