#pragma once

#include <QString>
#include <optional>

// The program's INI files: where the main INI is looked for when the host names none, and which
// database INI the main INI offers.

// The installation INI that may name the main INI ([Setup] IniPrincipale): the path in the
// environment variable EVASPRE_INST_INI, else /etc/BrevixInst.ini.
QString PercorsoIniInstallazione();

// The places the main INI is looked for. The process's own are DelProcesso(); a test gives its
// own so that no stray file decides it.
struct LuoghiIni {
    QString rigaComando;        // the command-line text: field "/I:" may name the main INI
    QString cartellaProgramma;  // the executable's folder
    QString cartellaCorrente;   // the current directory
    QString cartellaIni;        // the user's INI folder (UtilDbase::CartellaIni)

    static LuoghiIni DelProcesso();
};

// The main INI: the first existing file of, in this order, the command line's field "I", the
// installation INI's [Setup] IniPrincipale, the INI folder, the program's folder "main", the
// current directory and the program's folder (the last four with psFileIniDef). "" when none
// exists.
QString CercaFileIni(const QString& psFileIniDef, const QString& psFileIniInst,
                     const LuoghiIni& luoghi);

// The database INI the main INI gives: when [Parametri Generali] NumIni is above 0 the user
// picks one of [Lista File Ini] OrdIniDBase1..n in an input box; 0, an answer past the list or
// one whose entry is missing takes [Parametri Generali] OrdIniDBase; a negative answer takes
// none (""). Nothing when OrdIniDBase is needed and missing.
std::optional<QString> ScegliIniDb(const QString& psFileIni);

// True when [Parametri Generali] VisParam of the main INI is "TUTTO" or "DB1", in any case.
bool VisualizzaParametri(const QString& psFileIni);

// A whole number as the program writes it into its texts: a blank where a positive number has
// no sign (" 3", "-3").
QString TestoConSegno(long long n);
