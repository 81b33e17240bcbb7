#include "Rtf.h"

#include "RtfCommun.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextObjectInterface>

namespace {

constexpr int kObjetTexteCache = QTextFormat::UserObject + 1;
constexpr int kProprieteTexteCache = QTextFormat::UserProperty + 1;

// Mise en page d'un texte caché : ni largeur, ni hauteur, ni dessin. Sans elle, Qt donne à un
// objet inconnu une largeur de -1 et décale le texte qui suit.
class ObjetTexteCache : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;
    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat&) override { return {0, 0}; }
    void drawObject(QPainter*, const QRectF&, QTextDocument*, int, const QTextFormat&) override {}
};

} // namespace

namespace Courriers {

namespace rtf {

bool estPuce(QTextListFormat::Style style)
{
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare;
}

void insereObjetCache(QTextCursor& curseur, const QString& texte, const QTextCharFormat& format)
{
    QTextCharFormat objet = format;
    objet.setObjectType(kObjetTexteCache);
    objet.setProperty(kProprieteTexteCache, texte);
    curseur.insertText(QString(QChar::ObjectReplacementCharacter), objet);
}

} // namespace rtf

// Le document garde sa mise en page ; l'impression, qui le copie, en reprend les objets.
void PrepareTexteCache(QTextDocument& document)
{
    QAbstractTextDocumentLayout* miseEnPage = document.documentLayout();
    if (miseEnPage->handlerForObject(kObjetTexteCache) == nullptr) {
        miseEnPage->registerHandler(kObjetTexteCache, new ObjetTexteCache(&document));
    }
}

void InsereTexteCache(QTextCursor& curseur, const QString& texte, const QTextCharFormat& format)
{
    if (QTextDocument* document = curseur.document()) {
        PrepareTexteCache(*document);
    }
    rtf::insereObjetCache(curseur, texte, format);
}

QString TexteCache(const QTextCharFormat& format)
{
    return format.objectType() == kObjetTexteCache ? format.stringProperty(kProprieteTexteCache) : QString();
}

QString FamilleEcrite(const QTextCharFormat& format, const QTextDocument& document)
{
    const QStringList familles = format.fontFamilies().toStringList();
    if (!familles.isEmpty() && !familles.first().isEmpty()) {
        return familles.first();
    }
    return document.defaultFont().family();
}

qreal TailleEcrite(const QTextCharFormat& format, const QTextDocument& document)
{
    return format.fontPointSize() > 0 ? format.fontPointSize() : document.defaultFont().pointSizeF();
}

} // namespace Courriers

#include "Rtf.moc"
