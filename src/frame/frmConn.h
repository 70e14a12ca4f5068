#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

// The splash window that tells the user the program is busy opening the database or loading a
// form: the program's title, version and version date, a line of text set by the caller and
// the images of the suite and of the database. Never modal.
class frmConn : public QWidget {
    Q_OBJECT

public:
    QLabel* labTitolo;
    QLabel* labVersione;
    QLabel* LabDataVer;
    QLineEdit* txtNomeDb;
    QLabel* imgLogo;
    QLabel* imgAccess;
    QLabel* imgOracle;

    // The one window: loaded on first use with the designed state and centred on the screen.
    static frmConn& Carica();
    // The window when it is loaded, else null.
    static frmConn* Caricata();
    // Unloads the window, if loaded; the next use loads a fresh one. Never raises.
    static void Scarica();

private:
    frmConn();
    void Form_Load();
};

// Fills the window's version lines from the host parameters "Versione" and "DataVersione"
// (through gMenuClient) and shows the title and logo; the database image follows
// pbImmagineAccess. The window is loaded when needed but not shown. Host errors reach the
// caller.
void MostraVersione(bool pbCarica, bool pbImmagineAccess);
