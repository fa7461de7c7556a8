#pragma once

#include <string>
#include <utility>
#include <vector>

#include <QPrinter>
#include <QString>

class QByteArray;

// Where a page goes that the print dialog sent to a printer: a PDF file
// ("Print to File"), or a printer of the system's print service (CUPS) with
// the choices of the dialog as the service's job options.
struct printTarget {
    bool toFile = false;
    QString fileName; // toFile
    QString printerName;
    std::vector<std::pair<std::string, std::string>> options;
};

printTarget printTargetOf(const QPrinter& printer);

// What the print dialog chose besides the pages, the paper and the
// orientation, which are in the PDF already.
struct printChoices {
    int copies = 1;
    bool collate = true;
    QPrinter::DuplexMode sides = QPrinter::DuplexAuto;
    bool grey = false;
};

// The print service's job options for those choices.
std::vector<std::pair<std::string, std::string>> printJobOptions(const printChoices& choices);

// Sends a PDF to a printer of the print service as one job of that title.
// An empty text on success, otherwise the service's reason.
QString sendPdfToPrinter(const printTarget& target, const QString& title, const QByteArray& pdf);
