// menuhost [--protocollo] HOSTFILE [PROGRAM]: a menu host that starts the program and serves it.
#include "HostMenu.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QFileInfo>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

// Printed on standard output for -h or --help. It goes to standard error, with exit code 2, when
// the argument count is wrong.
const char kUso[] =
    "uso: menuhost [--protocollo] FILEHOST [PROGRAMMA]\n"
    "\n"
    "Avvia il programma col collegamento al menu e lo serve dal file host (INI):\n"
    "  [Host]       Utente, Terminale, DataLavoro (YYYY-MM-DD), FileIni, Programma, RigaComando\n"
    "  [Lancio]     osParam, osChiLancia, osKeySecLancia, osParamLancia, osTipoForm;\n"
    "               il campo F di osParam (/F:frmEvasPre) nomina la finestra che \"attiva\"\n"
    "               apre: senza, \"attiva\" chiude il programma\n"
    "  [Parametri]  Nome=valore (un parametro assente vale \"\"); ChiediPwdSql.SqlLogin e\n"
    "               ChiediPwdSql.SqlPwd danno il login che la richiesta \"ChiediPwdSql\" imposta\n"
    "  [Personal]   Sezione.\xC2\xA7"
    "Chiave=valore (assente: il marcatore)\n"
    "  [Risposte]   Comando=json, la risposta a InviaComando di quel comando (un testo che\n"
    "               non è JSON vale come testo)\n"
    "  [Errori]     Operazione=numero testo, o Operazione.PrimoArgomento=numero testo\n"
    "               (LeggiParametro.Nome, InviaComando.Comando)\n"
    "I percorsi relativi partono dalla cartella del file host.\n"
    "Con --protocollo stampa <- e -> per i messaggi ricevuti e inviati (le password come\n"
    "***); senza, non li stampa (avvisi ed errori vanno sempre sullo standard error).\n"
    "Dallo standard input, una riga per volta: \"comando [parametro-json]\" oppure\n"
    "\"set Sezione.Chiave=valore\". Senza --protocollo i comandi sono quelli del programma\n"
    "(fine, esiste, ritornoa, attiva, preppassaa, passaa, keyprgprim, keyprgsec,\n"
    "paramprgclie, comandoprgclie, FEInvio, FEAttesa, in maiuscolo o minuscolo): un'altra\n"
    "parola non viene inviata, e la risposta del programma, se non vuota, si stampa come\n"
    "\"comando: risposta\". Alla fine del programma stampa EXIT <codice> ed esce con quel\n"
    "codice.\n";

// Removed by the signal handler as well: a host stopped with Ctrl+C leaves no folder behind.
char gSocketDaRimuovere[256];
// Plain fixed buffers, so the signal handler reads no Qt objects. An empty socket path means there
// is nothing to remove.
char gCartellaDaRimuovere[256];

// Calls only unlink, rmdir and _exit, which may be used in a signal handler. It exits with 128
// plus the signal number, e.g. 130 for SIGINT.
void FermaHost(int segnale) {
    if (gSocketDaRimuovere[0] != '\0') {
        ::unlink(gSocketDaRimuovere);
        ::rmdir(gCartellaDaRimuovere);
    }
    ::_exit(128 + segnale);
}

// Called after Avvia, once the socket exists. A path too long for the buffer installs no handlers,
// so signals keep their default action. The folder is a prefix of the socket path and always fits
// when the socket does; it is copied first, so the handler never finds a socket path without its
// folder.
void PreparaArresto(const QString& percorsoSocket) {
    const QByteArray socket = QFile::encodeName(percorsoSocket);
    const QByteArray cartella = QFile::encodeName(QFileInfo(percorsoSocket).path());
    if (socket.size() >= static_cast<qsizetype>(sizeof(gSocketDaRimuovere))) {
        return;
    }
    std::strcpy(gCartellaDaRimuovere, cartella.constData());
    std::strcpy(gSocketDaRimuovere, socket.constData());
    std::signal(SIGINT, FermaHost);
    std::signal(SIGTERM, FermaHost);
    std::signal(SIGHUP, FermaHost);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // The messages only when asked: among them the commands typed on standard input got lost.
    const bool protocollo = !args.isEmpty() && args.front() == u"--protocollo";
    if (protocollo) {
        args.pop_front();
    }
    // At most a host file and an optional program; help is recognised only as the first remaining
    // argument.
    if (args.isEmpty() || args.size() > 2 || args.front() == u"-h" || args.front() == u"--help") {
        std::fputs(kUso, args.isEmpty() || args.size() > 2 ? stderr : stdout);
        return args.isEmpty() || args.size() > 2 ? 2 : 0;
    }
    if (!QFileInfo(args.front()).isFile()) {
        std::fprintf(stderr, "menuhost: file host non trovato: %s\n", qPrintable(args.front()));
        return 2;
    }
    HostMenu host(args.front(), args.value(1), protocollo);
    if (!host.Avvia()) {
        // The socket or the program could not be started, and the reason is already on standard
        // error.
        return 127;
    }
    PreparaArresto(host.PercorsoSocket());
    // exec returns the code that programmaFinito passes to QCoreApplication::exit.
    return app.exec();
}
