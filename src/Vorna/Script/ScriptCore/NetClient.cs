using System;
using Tessel.Managed;

namespace Vorna
{
	public enum NetConnectionStatus
	{
		Disconnected = 0,
		Connected = 1,
		Connecting = 2,
		FailedToConnect = 3
	}

	// A message client. Messages from the server are raised on the main thread before the scene's
	// script phases, in the order they arrived. Sends before the connection is up are dropped (the
	// first one logs a warning). Dispose disconnects and frees the client.
	public sealed class NetClient : IDisposable
	{
		private IntPtr m_Native;
		private ulong m_Connects;

		public event Action<byte[]> DataReceived;

		public NetClient()
		{
			m_Native = InternalCalls.Net_Client_Constructor();
		}

		// Connects to "host:port" in the background; watch Status. While an attempt or a connection
		// is in progress only the receiver of the messages is renewed.
		public void ConnectToServer(string address)
		{
			ulong tag = ++m_Connects;
			NativeString native = NativeString.New(address ?? string.Empty);
			try { NativeObjectRecord.With(this, receiver => InternalCalls.Net_Client_ConnectToServer(m_Native, tag, receiver, native)); }
			finally { native.Free(); }
		}

		// Closes the connection and waits for the network thread (about one 10 ms pass).
		public void Disconnect()
		{
			InternalCalls.Net_Client_Disconnect(m_Native);
		}

		public NetConnectionStatus Status
		{
			get { return (NetConnectionStatus)InternalCalls.Net_Client_GetConnectionStatus(m_Native); }
		}

		// The text's UTF-8 bytes as one reliable message.
		public void SendString(string text)
		{
			NativeString native = NativeString.New(text ?? string.Empty);
			try { InternalCalls.Net_Client_SendString(m_Native, native); }
			finally { native.Free(); }
		}

		// The bytes as one reliable message.
		public void SendBuffer(byte[] data)
		{
			NativeBytes.With(data, array => InternalCalls.Net_Client_SendBuffer(m_Native, array));
		}

		public void Dispose()
		{
			if (m_Native == IntPtr.Zero)
				return;
			InternalCalls.Net_Client_Destructor(m_Native);
			m_Native = IntPtr.Zero;
		}

		// Called by the engine on the main thread.
		private void OnDataReceivedInternal(ulong tag, byte[] data)
		{
			DataReceived?.Invoke(data ?? new byte[0]);
		}
	}
}
