/*
 * Carries a finished PDF to where the print dialog sent it. printTargetOf reads the dialog's
 * choices out of the QPrinter, with printJobOptions turning them into name and value pairs, and
 * sendPdfToPrinter hands these to CUPS with the document.
 */
#include "app/pagePrinting.h"

#include <cups/cups.h>

#include <QByteArray>

printTarget printTargetOf(const QPrinter& printer)
{
    printTarget target;
    // For a file, the printer name and the options stay empty.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        target.toFile = true;
        target.fileName = printer.outputFileName();
        return target;
    }
    target.printerName = printer.printerName();
    target.options = printJobOptions(
        {printer.copyCount(), printer.collateCopies(), printer.duplex(), printer.colorMode() == QPrinter::GrayScale});
    return target;
}

std::vector<std::pair<std::string, std::string>> printJobOptions(const printChoices& choices)
{
    std::vector<std::pair<std::string, std::string>> options;
    // A single copy needs neither option. Three collated copies give copies=3 and
    // separate-documents-collated-copies.
    if (choices.copies > 1) {
        options.emplace_back("copies", std::to_string(choices.copies));
        options.emplace_back("multiple-document-handling", choices.collate ? "separate-documents-collated-copies"
                                                                           : "separate-documents-uncollated-copies");
    }
    switch (choices.sides) {
    case QPrinter::DuplexNone:
        options.emplace_back("sides", "one-sided");
        break;
    case QPrinter::DuplexLongSide:
        options.emplace_back("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        options.emplace_back("sides", "two-sided-short-edge");
        break;
    case QPrinter::DuplexAuto:
        break; // the printer's own setting
    }
    options.emplace_back("print-color-mode", choices.grey ? "monochrome" : "color");
    return options;
}

QString sendPdfToPrinter(const printTarget& target, const QString& title, const QByteArray& pdf)
{
    const QByteArray printer = target.printerName.toUtf8();
    const QByteArray jobTitle = title.toUtf8();
    cups_option_t* options = nullptr;
    int count = 0;
    // cupsAddOption may move the array, hence the pointer to it, and returns the new count, which
    // the next call needs.
    for (const auto& [name, value] : target.options)
        count = cupsAddOption(name.c_str(), value.c_str(), count, &options);
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, printer.constData(), jobTitle.constData(), count, options);
    cupsFreeOptions(count, options);
    // Job 0 means that none was created, so there is nothing to cancel.
    if (job == 0)
        return QString::fromUtf8(cupsLastErrorString());
    // The final 1 marks this as the job's last document. From here on each step must follow the
    // one before: start, write, finish.
    bool sent = cupsStartDocument(CUPS_HTTP_DEFAULT, printer.constData(), job, jobTitle.constData(), CUPS_FORMAT_PDF,
                                  1) == HTTP_STATUS_CONTINUE;
    sent = sent && cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData(), static_cast<size_t>(pdf.size())) ==
                       HTTP_STATUS_CONTINUE;
    // Ends the request also after a failed write, so that the job is not
    // left waiting for its document.
    const bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.constData()) == IPP_STATUS_OK;
    // Both must hold: a finished request does not make up for a failed write. Otherwise the job is
    // cancelled, so that no incomplete one stays in the queue.
    if (sent && finished)
        return {};
    cupsCancelJob(printer.constData(), job);
    return QString::fromUtf8(cupsLastErrorString());
}
