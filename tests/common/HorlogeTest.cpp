/*
 * Checks that Horloge::fixe freezes both maintenant and aujourdhui at the given instant and that
 * libere hands them back to system time. The release is checked by reading between two system
 * reads; the date may match either one in case midnight passes between them.
 */
#include "common/Horloge.h"

#include <gtest/gtest.h>

TEST(Horloge, FixeeParLeTestPuisRendueAuSysteme)
{
    const QDateTime instant(QDate(2009, 2, 28), QTime(23, 59, 30));
    Horloge::fixe(instant);
    EXPECT_EQ(Horloge::maintenant(), instant);
    EXPECT_EQ(Horloge::aujourdhui(), QDate(2009, 2, 28));

    Horloge::libere();
    const QDateTime avant = QDateTime::currentDateTime();
    const QDateTime lu = Horloge::maintenant();
    const QDateTime apres = QDateTime::currentDateTime();
    EXPECT_LE(avant, lu);
    EXPECT_LE(lu, apres);
    EXPECT_TRUE(Horloge::aujourdhui() == avant.date() || Horloge::aujourdhui() == apres.date());
}
