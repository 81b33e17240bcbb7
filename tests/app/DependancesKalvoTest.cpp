#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Bibliothèques que le chargeur dynamique donne au programme avant `main`, selon ldd.
QString bibliothequesDe(const QString& programme)
{
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {programme});
    if (!ldd.waitForFinished(60000) || ldd.exitCode() != 0)
        return QStringLiteral("<ldd a échoué>");
    return QString::fromLocal8Bit(ldd.readAllStandardOutput());
}

} // namespace

// Le navigateur et le son sont des modules chargés après coup : le programme démarre sans leurs
// bibliothèques, qui sont celles des modules posés à côté de lui.
TEST(DependancesKalvoTest, LeProgrammeDemarreSansLesBibliothequesDuNavigateurNiDuSon)
{
    const QString kalvo = bibliothequesDe(QStringLiteral(KALVO_EXE));
    ASSERT_TRUE(kalvo.contains(QStringLiteral("libQt6Widgets"))) << kalvo.toStdString();
    for (const char* lourde : {"Qt6WebEngine", "Qt6Quick", "Qt6Qml", "Qt6Multimedia"})
        EXPECT_FALSE(kalvo.contains(QLatin1String(lourde))) << lourde;

    const struct
    {
        const char* module;
        const char* bibliotheque;
    } modules[] = {{KALVO_MODULE_NAVIGATEUR, "libQt6WebEngineCore"}, {KALVO_MODULE_SON, "libQt6Multimedia"}};
    for (const auto& m : modules) {
        const QFileInfo module(QString::fromUtf8(m.module));
        EXPECT_EQ(module.absolutePath(), QFileInfo(QStringLiteral(KALVO_EXE)).absolutePath()) << m.module;
        EXPECT_TRUE(bibliothequesDe(module.filePath()).contains(QLatin1String(m.bibliotheque))) << m.module;
    }
}
