// The methods of print jobs.

#include "interfaces/object_server/method_codes.h"
#include "interfaces/object_server/object_model.h"
#include "printing/document_print_record.h"
#include "printing/page_layout.h"
#include "printing/print_job.h"
#include "printing/print_templates.h"
#include "printing/system_printer.h"
#include "printing/template_line.h"

MethodAnswer InvokePrintJobMethod(MethodCall& call) {
  PrintJob& job = *call.resource->print_job;
  MethodParameters& p = call.parameters;
  const std::string& text = p.texts[0];
  switch (call.method.code) {
    case kPrintJobAdd: job.AddText(text); return {};
    case kPrintJobAddCr: job.AddLine(text); return {};
    case kPrintJobAddCenterCr: job.AddCentredLine(text); return {};
    case kPrintJobAddDoubleCenterCr: job.AddDoubleCentredLine(text); return {};
    case kPrintJobAddSeq:
      // Only the codes that a job knows; any other number would be read as another code.
      if (p.ints[0] >= 0 && p.ints[0] < kPrintJobCodeCount) {
        job.AddCode(static_cast<PrintJobCode>(p.ints[0]));
      }
      return {};
    case kPrintJobAddDocLine: PrintTemplateLine(job, text, DocumentPrintRecord{}); return {};
    case kPrintJobAddDoc:
      PrintTemplateSection(job, p.ints[0],
                           p.ints[1] != 0 ? TemplateSection::kFooter : TemplateSection::kHeader,
                           DocumentPrintRecord{});
      return {};
    case kPrintJobAddSepLine: job.AddSeparatorLine(p.ints[0]); return {};
    case kPrintJobListStart: job.SetTableHeader(text); return {};
    case kPrintJobListAdd: job.AddTableRow(text); return {};
    case kPrintJobListEnd: job.EndTable(); return {};
    case kPrintJobLineCount: return {.integer = job.BodyLineCount()};
    case kPrintJobClear: job.Clear(); return {};
    case kPrintJobInvert: InvertPrintJob(job); return {};
    case kPrintJobCopyFrom: {
      WServerResource* source = ResourceParameter(call, 0, object_type::kPrintJob);
      if (source == nullptr) return MethodAnswer::Fail(kInvalidResource);
      if (source->print_job.get() != &job) job.CopyFrom(*source->print_job);
      return {};
    }
    case kPrintJobSendTo:
      job.Send(p.ints[0] == 0 ? GetSystemPrinter() : p.ints[0], nullptr);
      return {};
    default: return MethodAnswer::Fail("Object doesn't support method");
  }
}
