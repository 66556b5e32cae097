#include "app/program_entry.h"

#include "app/application.h"
#include "ui/tavro1.h"

int ProgramEntry(TApplication& application) {
  try {
    application.Initialize();
    application.CreateForm(Form1);
    application.Run();
  } catch (const Exception& exception) {
    application.ShowException(exception);
    return 1;
  } catch (...) {
    // Anything that is not the toolkit's exception is reported with an empty message.
    application.ShowException(Exception(""));
    return 1;
  }
  return 0;
}
