// The unit suite under node: the variables the tests read come from the
// real environment (emscripten's own starts with a fixed few), and the
// machine's temporary folder is the suite's.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (const name of ['ZA_CONTENT_DIR', 'HOME', 'TMPDIR', 'GTEST_FILTER', 'XDG_DATA_HOME']) {
    if (process.env[name] !== undefined) ENV[name] = process.env[name];
  }
  if (!ENV['TMPDIR']) ENV['TMPDIR'] = require('os').tmpdir();
});
