#pragma once

// The services that the start-up starts and the shutdown stops, one function a step, in the order
// of RunProgram and StopServices. Each wires in the rooms that provide the service.

// Start-up.
void OpenTerminalTables();    // Data conversions, terminal and configuration tables, the network.
void StartCounters();         // On the server.
void StartGraphics();         // The screen, the remote-screen server and the object server.
void LoadFiles();             // The table dictionary, stored queries, the journal, shared values.
void ShowLicenceAgreement();  // Until it is accepted; refusing it ends the program.
void InitPrinters();
void InitCardReaders();
void CreateTables();
void CheckKeyboardConfig();
void ParseHelpFile();
void InitDevices();
void CheckAutomaticStartup();  // On the server.
void ShowBufferedErrorMessages();
void CreateSensorsInfrastructure();
void InitSimulation();
void InitExternalModules();
void InitExternalNetworks();  // On the server.
void LoadProductImages();
void ChooseMainLanguageIfUnset();
void StartHttpServer();
void CheckNetworkTerminals();
void RunSetupWizardIfRequested();
void RequestAutomaticDailyProducts();  // On the server.
void GenerateExplodedProductParts();
void InitProductionPlanning();
void InitOfflineLoyalty();      // On the server.
void StartAutomaticDayClose();  // On the server.
void WaitForNetworkQueue();
// Instead of the main mode loop, when the setting Benchmark is on.
void RunBenchmarkWindow();

// Shutdown.
void WaitForKeysReleased();
void StopServers();  // Production planning's link, the object server, the HTTP server.
void StopTables();   // Keeps the shared values, and empties the journal into the tables.
// The server's side of the radio hand-helds, on every terminal; only the server is relayed to.
void StartRadio();
void StopRadio();
void StopDevices();
void StopNetwork();
void StopGraphics();  // With the remote-screen server.
