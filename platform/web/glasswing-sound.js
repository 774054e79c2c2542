// The page's sound on the browser's audio thread: an AudioWorklet processor that plays the blocks
// of 16-bit samples the page's loop posts ahead of it (platform/web/WebWaveDevice.cpp), in order,
// and tells the page every `reportFrames` frames how far it has played, so the page keeps its
// lead and, when its frames are held up (a hidden tab), runs a turn of its loop.
// A `held` message says that no more blocks come for now (a pause has faded out, or the stream
// ended): running out of blocks after it is silence, not a loss. Running out anywhere else is an
// underrun, which the processor counts. In the page's test mode every output value is posted
// back too, as a 16-bit value, interleaved, for the browser tests to compare with a reference
// decode; with the count of underruns.
class GlasswingSound extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const settings = options.processorOptions;
    this.reportFrames = settings.reportFrames;
    this.test = settings.test;
    this.blocks = []; // {samples, channels} or {held: true}, in the order posted
    this.at = 0; // values of the front block already played
    this.expecting = false; // blocks are due: running out of them is an underrun
    this.played = 0;
    this.unreported = 0;
    this.underruns = 0;
    this.tap = [];
    this.port.onmessage = (event) => this.blocks.push(event.data);
  }

  // Plays the front blocks into `out` from `frame` on; returns the frame it got to.
  fill(out, frame) {
    while (frame < out[0].length && this.blocks.length) {
      const block = this.blocks[0];
      if (block.held) {
        this.expecting = false;
        this.blocks.shift();
        continue;
      }
      this.expecting = true;
      const {samples, channels} = block;
      const frames = Math.min(out[0].length - frame, (samples.length - this.at) / channels);
      for (let c = 0; c < out.length; ++c) {
        const data = out[c], from = Math.min(c, channels - 1); // mono on every channel
        for (let i = 0; i < frames; ++i) data[frame + i] = samples[this.at + i * channels + from] / 32768;
      }
      frame += frames;
      this.at += frames * channels;
      if (this.at >= samples.length) this.blocks.shift(), this.at = 0;
    }
    return frame;
  }

  process(inputs, outputs) {
    const out = outputs[0], length = out[0].length;
    const frame = this.fill(out, 0);
    if (frame < length) {
      if (this.expecting) ++this.underruns;
      for (const data of out) data.fill(0, frame);
    }
    this.played += frame;
    this.unreported += length;
    if (this.test)
      for (let i = 0; i < length; ++i)
        for (const data of out) this.tap.push(Math.round(data[i] * 32768));
    if (this.unreported >= this.reportFrames) {
      this.port.postMessage({played: this.played, underruns: this.underruns, tap: this.tap});
      this.unreported = 0;
      this.tap = [];
    }
    return true;
  }
}

registerProcessor('glasswing-sound', GlasswingSound);
