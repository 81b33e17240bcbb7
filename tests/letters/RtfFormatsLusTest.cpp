// Ce que la lecture fait de chaque fichier RTF du dossier fichiers/ : texte, et pour chaque
// paragraphe et chaque morceau de texte toutes les propriétés de leurs formats, comparés au relevé
// de fichiers/formats-lus/ (voir fichiers/LISEZMOI). Un changement de la lecture qui touche ce que
// montre l'éditeur se voit ici.
#include "letters/RtfDeTest.h"
#include "main/letters/Rtf.h"

#include <QBrush>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const QString kDossier = QStringLiteral(KALVO_FICHIERS_RTF);

QString valeur(const QVariant& v)
{
    // Les réels en entier : QDebug n'en montrerait que six chiffres.
    if (v.typeId() == QMetaType::Double) {
        return QString::number(v.toDouble(), 'g', 17);
    }
    QString texte;
    QDebug(&texte).nospace() << v;
    return texte;
}

QString proprietes(const QTextFormat& format)
{
    QString sortie;
    const QMap<int, QVariant> toutes = format.properties();
    for (auto it = toutes.cbegin(); it != toutes.cend(); ++it) {
        sortie += QStringLiteral(" %1=%2").arg(QString::number(it.key(), 16), valeur(it.value()));
    }
    return sortie;
}

// Tout le document : les listes sont numérotées dans leur ordre d'apparition, pour voir quels
// paragraphes en partagent une.
QString releve(const QTextDocument& document)
{
    QString sortie;
    QList<const QTextList*> listes;
    for (QTextBlock bloc = document.begin(); bloc.isValid(); bloc = bloc.next()) {
        sortie +=
            QStringLiteral("paragraphe %1 :%2\n").arg(bloc.blockNumber()).arg(proprietes(bloc.blockFormat()));
        sortie += QStringLiteral("  caractères du paragraphe :%1\n").arg(proprietes(bloc.charFormat()));
        if (const QTextList* liste = bloc.textList()) {
            if (!listes.contains(liste)) {
                listes.append(liste);
            }
            sortie += QStringLiteral("  liste %1, élément \"%2\" :%3\n")
                          .arg(listes.indexOf(liste))
                          .arg(liste->itemText(bloc), proprietes(liste->format()));
        }
        for (auto it = bloc.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            sortie += QStringLiteral("  [%1] \"%2\" :%3\n")
                          .arg(fragment.position())
                          .arg(fragment.text(), proprietes(fragment.charFormat()));
        }
    }
    return sortie;
}

std::vector<std::string> fichiersRtf()
{
    std::vector<std::string> noms;
    for (const QString& nom : QDir(kDossier).entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name)) {
        noms.push_back(nom.toStdString());
    }
    return noms;
}

class FormatsLus : public ::testing::TestWithParam<std::string>
{
};

TEST_P(FormatsLus, CommeLeReleve)
{
    const std::string& nom = GetParam();
    QTextDocument document;
    ASSERT_TRUE(Courriers::LitRtf(fichierRtf(nom.c_str()), document));
    QFile attendu(kDossier + QStringLiteral("/formats-lus/") + QString::fromStdString(nom) +
                  QStringLiteral(".txt"));
    ASSERT_TRUE(attendu.open(QIODevice::ReadOnly)) << "relevé absent pour " << nom;
    EXPECT_EQ(releve(document).toStdString(), QString::fromUtf8(attendu.readAll()).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Fichiers, FormatsLus, ::testing::ValuesIn(fichiersRtf()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string nom = info.param;
                             for (char& c : nom) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return nom;
                         });

} // namespace
