// Runs before the game's main(): the page's query becomes the game's flags,
// and the saved-data folder is loaded from the browser's storage first.
(function () {
  const query = new URLSearchParams(window.location.search);
  const args = [];
  if (query.get('bot') === '1') args.push('--bot');
  if (/^\d+$/.test(query.get('seed') || '')) args.push('--seed', query.get('seed'));
  if (query.get('trace') === '1') args.push('--trace', '/dev/stdout');
  if (query.get('stats') === '1') args.push('--stats');
  Module['arguments'] = args;
})();
