#pragma once

// The "Progresso" window of the exports that a plug-in entry runs, with its bar "A exportar ...".
// It stays open for as long as this lives.

#include <memory>

class ExportProgress {
 public:
  ExportProgress();
  ExportProgress(const ExportProgress&) = delete;
  ExportProgress& operator=(const ExportProgress&) = delete;
  ~ExportProgress();

  void Show(int percent);

 private:
  struct Shown;
  std::unique_ptr<Shown> shown_;
};
