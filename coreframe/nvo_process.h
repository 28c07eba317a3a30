// nvo_process: starts another program from a command line and keeps track of it: whether it still runs,
// a polling wait with an optional time-out, termination. The command line is split into the program and
// its arguments as a shell would quote them, but no shell runs it. The "handle" is the runner's own
// number for the process; an exit code of 259 reads as "still running", as callers expect.
#pragma once

#include <QProcess>

#include <memory>
#include <string>

#include "window/object.h"

class nvo_process : public vt::Object {
  public:
    long il_processid = 0;
    long il_interval = 250;
    long il_maxtime = 0;
    bool ib_destroy_after_wait = false;
    static constexpr long sw_hide = 0;
    static constexpr long sw_normal = 1;
    static constexpr long sw_showdefault = 10;
    static constexpr unsigned long kStillActive = 259;

    nvo_process();
    ~nvo_process() override;

    bool uf_createprocess(const std::string& appname, bool ab_showwindow);
    bool uf_isrunning();
    long uf_wait();
    bool uf_destroyprocess();
    // A top-level window with that title, by its handle: none are known outside the program's own.
    unsigned long uf_findwindow(const std::string& as_windowname);

    // The exit code of the process `handle`: 259 while it runs. False when no such process is held.
    bool getexitcodeprocess(long handle, unsigned long& code);
    bool terminateprocess(long handle, unsigned long code);
    void sleep(unsigned int milliseconds);

  private:
    std::unique_ptr<QProcess> process_;
    void release();
};
