#pragma once

// The program's main module: its hooks for the frame and its list of windows.

class QString;
struct AgganciProgramma;

// The company-level routines of start-up into `a`: the program's context linked to the
// database and the host link and its parameters read, the lookup component; and the release
// of the links (installed in `a` first) made to unlink the context before it runs.
void AgganciAzienda(AgganciProgramma& a);

// Installs the program's routines that the frame reaches (frame/Agganci.h).
void InstallaAgganciProgramma();

// The process set-up before start-up, once a QApplication exists: the program's title, and the
// process kept alive by the hidden main window rather than by the last visible one. No
// application display name is set: the window system would add it to every caption.
void ImpostaProcesso();

// The process entry's work: start-up (program code 27), then the terminal's price rights. The
// command line is the process's own unless given.
void Main();
void Main(const QString& psRigaComando);

// Installs the hooks, runs Main and then the event loop until the last window has been
// unloaded; the process's exit status. Every way out ends the help viewers the program opened.
// The command line is the process's own unless given.
int EseguiProgramma();
int EseguiProgramma(const QString& psRigaComando);
