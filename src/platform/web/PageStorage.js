// The page's data folder, /data, kept in the browser's persistent storage (IndexedDB) through
// emscripten's IDBFS: before the program's main runs, the folder is filled from the database; after
// every change the game reports (StorageSync), the folder is copied back. IDBFS writes all that
// changed in one IndexedDB transaction, which holds all of it or none, so a replaced file is in
// the database whole, old or new, as it is on a desktop's disk.
//
// Module.larkspurStorage tells how it went, for the page and for scripts that drive it:
// `available` (false when the browser keeps no database for the page: the game then plays but
// nothing lasts), `loaded`, `syncing`, `completed` and `failed` copies, and `lastError`.
Module.larkspurStorage = {
  available: true,
  loaded: false,
  syncing: false,
  again: false,
  completed: 0,
  failed: 0,
  lastError: null,
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  const storage = Module.larkspurStorage;
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('larkspur-storage');
  FS.syncfs(true, function (error) {
    if (error) {
      storage.available = false;
      storage.lastError = String(error);
      console.warn('larkspur: no persistent storage (' + error + '); the game plays, but nothing is kept');
    } else {
      storage.loaded = true;
    }
    removeRunDependency('larkspur-storage');
  });
});

// Copies the folder to the database; a request while a copy runs makes one more copy after it.
// done, when given, is called once a copy that began after the request has ended, with its error
// (null when the database holds the folder as it was at the request).
const waitingForCopy = [];
Module.larkspurSyncStorage = function (done) {
  const storage = Module.larkspurStorage;
  if (done) {
    waitingForCopy.push(done);
  }
  if (!storage.available) {
    waitingForCopy.splice(0).forEach((callback) => callback(new Error('the browser keeps no storage for the page')));
    return;
  }
  if (storage.syncing) {
    storage.again = true;
    return;
  }
  storage.syncing = true;
  const answered = waitingForCopy.splice(0);
  FS.syncfs(false, function (error) {
    storage.syncing = false;
    if (error) {
      storage.failed++;
      storage.lastError = String(error);
      console.warn('larkspur: the data folder could not be copied to IndexedDB: ' + error);
    } else {
      storage.completed++;
    }
    answered.forEach((callback) => callback(error || null));
    if (storage.again) {
      storage.again = false;
      Module.larkspurSyncStorage();
    }
  });
};
