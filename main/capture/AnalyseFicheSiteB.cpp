#include "main/capture/AnalyseFicheSiteB.h"

#include "main/sheets/ValeursFiche.h"

#include <QLocale>

namespace Capture {

namespace {

// Les 10 caractères de la première ligne qui finissent 2 caractères avant sa fin.
QString dateDeLaLigne(const QString& l0)
{
    // For a 30-character line this reads characters 18 to 27, leaving out the last two. Lines
    // shorter than 12 characters are read from the start.
    return l0.mid(std::max<qsizetype>(0, l0.size() - 12), 10);
}

QString sansBlancsDeFin(QString texte)
{
    while (!texte.isEmpty() && texte.back().isSpace())
        texte.chop(1);
    return texte;
}

// Les lignes de L2 à L(n), n le nombre de lignes : la dernière lue est au-delà du texte.
template <typename Test> std::optional<qsizetype> premiereDesL2(const QStringList& capture, Test test)
{
    for (qsizetype i = 2; i <= capture.size(); ++i)
        if (test(capture.value(i)))
            return i;
    return std::nullopt;
}

std::optional<qsizetype> premiereQuiContient(const QStringList& capture, const QString& marque)
{
    return premiereDesL2(capture, [&](const QString& l) { return l.contains(marque); });
}

// Liste des pièces : éléments séparés par « , » et un blanc ; à partir du troisième, un point
// finit l'élément et la liste.
class ListePieces
{
public:
    explicit ListePieces(QString texte)
        : m_texte(std::move(texte))
    {
    }
    bool finie() const { return m_finie; }
    // After a comma, one more character (the blank) is skipped. With « RIB, ticket, code. suite »,
    // the first three calls return « RIB », « ticket » and « code », and the list is then
    // finished. At the end of the text the element is returned without marking the list finished,
    // so later calls return empty strings.
    QString suivant(bool pointFinal)
    {
        QString element;
        while (m_pos < m_texte.size()) {
            const QChar c = m_texte.at(m_pos++);
            if (c == QLatin1Char(',')) {
                ++m_pos;
                return element;
            }
            if (pointFinal && c == QLatin1Char('.')) {
                m_finie = true;
                return element;
            }
            element += c;
        }
        return element;
    }

private:
    QString m_texte;
    qsizetype m_pos = 0;
    bool m_finie = false;
};

} // namespace

std::optional<QString> TesteSelectionSiteB(const QStringList& capture)
{
    // Only selections of 5 to 15 lines are accepted.
    if (capture.size() < 5 || capture.size() > 15)
        return std::nullopt;
    const QString l0 = capture.first();
    if (l0.isEmpty())
        return std::nullopt;
    const QString d = dateDeLaLigne(l0);
    if (d.isEmpty())
        return std::nullopt;
    // « specifiee » stands for an offer without a date and is accepted without parsing. Any other
    // text must be a valid date other than the zero date.
    if (d != QLatin1String(" specifiee")) {
        const QDate date = LitDateCourte(d);
        if (!date.isValid() || date == kDateZero)
            return std::nullopt;
    }
    const QString avantDerniere = capture.at(capture.size() - 2);
    // The second-to-last character of the line before the last must be « ) », « . », « P » or « €
    // ».
    if (avantDerniere.size() < 2 ||
        !QStringView(u").P€").contains(avantDerniere.at(avantDerniere.size() - 2)))
        return std::nullopt;
    const qsizetype parenthese = l0.indexOf(QLatin1Char('('));
    return (parenthese >= 0 ? l0.left(parenthese) : l0.chopped(std::min<qsizetype>(10, l0.size()))).trimmed();
}

FicheLue EcrireTableProduits4(const QStringList& capture, const QString& nom, const QString& numProduit,
                              const ContexteFiche& contexte)
{
    FicheLue f;
    f.lectureComplete = true;
    f.Reste = contexte.nbComptes;
    f.NomProduit = nom;
    f.DateLimite = LitDateCourte(dateDeLaLigne(capture.value(0)));
    // A deadline that cannot be read becomes the zero date, not a null date.
    if (!f.DateLimite.isValid())
        f.DateLimite = kDateZero;

    // Type de l'offre : la dernière phrase trouvée l'emporte, avec sa largeur.
    static const struct
    {
        const char16_t* phrase;
        const char16_t* type;
        const char16_t* offre;
        int largeur;
    } kOffres[] = {
        {u"Satisfait ou remboursé", u"SOR", u"Satisfait ou remboursé", 32},
        {u"Satisfait ou rembourse", u"SOR", u"Satisfait ou remboursé", 32},
        {u"1er achat remboursé", u"ODR", u"1er achat remboursé", 29},
        {u"achat reduit", u"PAR", u"achat reduit", 22},
        {u"collector", u"COL", u"collector", 19},
    };
    int w = 0;
    for (qsizetype i = 1; i <= 5; ++i)
        for (const auto& o : kOffres)
            if (capture.value(i).contains(QString::fromUtf16(o.phrase))) {
                f.TyOffre = QString::fromUtf16(o.type);
                f.Offre1 = QString::fromUtf16(o.offre);
                w = o.largeur;
            }

    f.NumProduit = numProduit;
    f.Cree =
        QStringLiteral("Fiche créé le : ") +
        QLocale(QLocale::French, QLocale::France).toString(contexte.aujourdhui, QStringLiteral("dd/MM/yyyy"));

    // Preuve, puis ce qui la suit sur la ligne, gardé en remarque s'il est assez long.
    static const struct
    {
        const char16_t* phrase;
        int largeur;
    } kPreuves[] = {{u"Preuve d'achat spécifique indispensable", 41},
                    {u"Preuve d'achat spécifique non nécessaire", 42},
                    {u"Preuve d'achat spécifique nécessaire", 38}};
    const QString l5 = capture.value(5);
    int v = 0;
    for (const auto& p : kPreuves)
        if (l5.contains(QString::fromUtf16(p.phrase))) {
            f.Preuve = QString::fromUtf16(p.phrase);
            v = p.largeur;
        }
    // The widths skip the proof phrase and the offer phrase. For example, SOR (32) with «
    // indispensable » (41) keeps l5 from character 77. With no phrase found, it keeps l5 from
    // character 4.
    const QString reste = l5.mid(v + w + 4);
    if (reste.size() >= 30)
        f.Remarques = reste;

    if (const auto i = premiereQuiContient(capture, QStringLiteral("Code-Barres"))) {
        // The whole marker line goes through EpureChaine, and Gencod1 copies the result.
        f.GencodDefaut = Fiches::EpureChaine(capture.value(*i));
        f.Gencod1 = f.GencodDefaut;
    }
    if (const auto i = premiereQuiContient(capture, QStringLiteral("Adresse"))) {
        f.Adresse1 = capture.value(*i).mid(11);
        f.Adresse2 = capture.value(*i + 1);
    }
    if (const auto i =
            premiereQuiContient(capture, QStringLiteral("Vous trouverez peut-être ce produit chez")))
        f.Enseigne = capture.value(*i).mid(44);

    static const std::pair<const char16_t*, const char16_t*> kTimbres[] = {
        {u"Timbre remboursé sur demande", u"Timbre remboursé sur demande"},
        {u"Timbre non remboursé", u"Timbre non remboursé"},
        {u"non précisé", u"Timbre non précisé"}};
    // Each marker is searched separately, and the last one found in table order wins. With none
    // found, Timbre stays empty.
    for (const auto& [marque, timbre] : kTimbres)
        if (premiereQuiContient(capture, QString::fromUtf16(marque)))
            f.Timbre = QString::fromUtf16(timbre);

    // Prix : les 5 caractères qui finissent un caractère avant la fin de la ligne.
    if (const auto i = premiereDesL2(
            capture, [](const QString& l) { return sansBlancsDeFin(l).contains(QLatin1String("Prix")); })) {
        const QString ligne = sansBlancsDeFin(capture.value(*i));
        // For example, « Prix : 12,50€ » reads « 12,50 », giving PrixEuro 12.5 and PrixFranc 12.5
        // × 6.56, written « 82,00 ».
        if (const auto euros = LitNombre(ligne.mid(std::max<qsizetype>(0, ligne.size() - 6), 5))) {
            f.PrixEuro = *euros;
            f.PrixFranc = QString::number(*euros * 6.56, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
        }
    }

    // Pièces à joindre, à partir du 26e caractère de la ligne des modalités.
    const auto modalites = premiereDesL2(
        capture, [](const QString& l) { return sansBlancsDeFin(l).contains(QStringLiteral("Modalités")); });
    // Without a « Modalités » line, the empty line past the end is read, and every piece becomes «
    // - ».
    ListePieces liste(sansBlancsDeFin(capture.value(modalites.value_or(capture.size()))).mid(25));
    const auto piece = [&](const QString& element) -> QString {
        // Any element mentioning RIB is replaced by the bank document from the context.
        const QString& texte = element.contains(QLatin1String("RIB")) ? contexte.documentBancaire : element;
        return QStringLiteral("- ") + texte;
    };
    // The first two pieces end only at a comma or at the end of the text. The third and fourth may
    // end at a period. Piece4 is read only when the third piece did not end the list, and Piece5
    // is never set.
    f.Piece1 = piece(liste.suivant(false));
    f.Piece2 = piece(liste.suivant(false));
    f.Piece3 = piece(liste.suivant(true));
    if (!liste.finie())
        f.Piece4 = piece(liste.suivant(true));

    f.Rayon = QStringLiteral("rayon");
    // The « Info + » line is appended with no separator, and only to remarks that are already
    // non-empty.
    if (const auto i = premiereQuiContient(capture, QStringLiteral("Info +")); i && !f.Remarques.isEmpty())
        f.Remarques += capture.value(*i);
    return f;
}

QString NumeroSiteB(int nombreFiches, int tirage)
{
    // qint64 keeps the product from overflowing an int. For example, 12 fiches and tirage 345 give
    // « PV12345 ».
    return QStringLiteral("PV") + QString::number(qint64(nombreFiches) * 1000 + tirage);
}

} // namespace Capture
