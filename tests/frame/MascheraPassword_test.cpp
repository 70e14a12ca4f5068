// Passwords in connect texts and driver messages never reach the screen or a log.
#include "suite/db/MascheraPassword.h"

#include <gtest/gtest.h>

TEST(MascheraPassword, EveryFormOfPassword) {
    struct Caso {
        const char* testo;
        const char* atteso;
    };
    const Caso casi[] = {
        {"ODBC;DSN=azienda;UID=mario;PWD=segreta;", "ODBC;DSN=azienda;UID=mario;PWD=***;"},
        {"ODBC;DSN=azienda;UID=mario;PWD=segreta", "ODBC;DSN=azienda;UID=mario;PWD=***"},
        {"ODBC;FIleDSN=a.dsn;UID=u;pwd=x1", "ODBC;FIleDSN=a.dsn;UID=u;pwd=***"},
        {"DRIVER={PostgreSQL};PWD={a;b}}c};SERVER=db", "DRIVER={PostgreSQL};PWD=***;SERVER=db"},
        {"host=db user=mario password=segreta dbname=az",
         "host=db user=mario password=*** dbname=az"},
        {"host=db password='con spazi \\' e apice' port=5432", "host=db password=*** port=5432"},
        {"Password = segreta;Database=x", "Password = ***;Database=x"},
        {"postgresql://mario:segreta@db:5432/az", "postgresql://mario:***@db:5432/az"},
        // A plain value runs to ";" or a blank: a ")" may belong to the password.
        {"connessione fallita (PWD=ab)c) riprovare", "connessione fallita (PWD=*** riprovare"},
        // Names that only end in "pwd" are not passwords of their own; nothing else changes.
        {"DbSqlPubPWD impostata", "DbSqlPubPWD impostata"},
        {"oldpassword=x", "oldpassword=x"},
        {"PWD=", "PWD="},
        {"nessuna parola riservata", "nessuna parola riservata"},
        {"", ""},
        {"PWD=a;PWD=b", "PWD=***;PWD=***"},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(MascheraPassword(QString::fromUtf8(c.testo)), QString::fromUtf8(c.atteso))
            << c.testo;
    }
}
