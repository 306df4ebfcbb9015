#include "core/pdf/pdf_document.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>

namespace quillo {
namespace {

QString xmlEscaped(const QString& text) {
    return text.toHtmlEscaped();
}

// The writer has a title field but no author one: the creator travels as Dublin Core metadata.
QByteArray xmpMetadata(const QString& title, const QString& creator) {
    const QString xmp =
        QStringLiteral(
            "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>"
            "<x:xmpmeta xmlns:x='adobe:ns:meta/'>"
            "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
            "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'>"
            "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:title>"
            "<dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>"
            "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end='w'?>")
            .arg(xmlEscaped(title), xmlEscaped(creator));
    return xmp.toUtf8();
}

}  // namespace

PdfDocument::PdfDocument(const QString& title, const QString& creator) : buffer_(&bytes_) {
    buffer_.open(QIODevice::WriteOnly);
    writer_ = std::make_unique<QPdfWriter>(&buffer_);
    writer_->setResolution(72);
    writer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                       QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    writer_->setTitle(title);
    writer_->setCreator(creator);
    writer_->setDocumentXmpMetadata(xmpMetadata(title, creator));
}

QByteArray PdfDocument::finish() {
    writer_.reset();  // writes the trailer into the buffer
    buffer_.close();
    return bytes_;
}

QFont PdfDocument::font(double pointSize, bool bold) {
    QFont f(kFontFamily);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setKerning(false);
    // No ligatures: "ff" drawn as one glyph would read back from the file as another character.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

}  // namespace quillo
