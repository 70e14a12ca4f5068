// The creator's log: 30 lines kept, then one line of dots, then only counted.
#include "AmbienteAcquisti.h"

#include <gtest/gtest.h>

namespace {

TEST(RegistroCreaAcq, TrentaRigheEPoiSoloConteggio) {
    CreaAcqProva c;
    for (int i = 1; i <= 32; ++i) {
        c.MsgErrCreaAcq(3022, QStringLiteral("riga %1").arg(i));
        if (i == 30) {
            EXPECT_TRUE(c.osErrori.endsWith(u"Errore n°3022 : riga 30 in  di CreaAcq\r\n"));
        }
    }
    EXPECT_EQ(c.oiNumErrori, 32);
    EXPECT_EQ(c.osErrori.count(QStringLiteral("\r\n")), 30);
    EXPECT_TRUE(c.osErrori.endsWith(u"riga 30 in  di CreaAcq\r\n.............."));
    EXPECT_FALSE(c.osErrori.contains(u"riga 31"));
}

}  // namespace
