using System;
using System.Runtime.InteropServices;
using Tessel.Managed;

namespace Vorna
{
	// A message server on a loopback port. Its events (a client connected or disconnected, data
	// received, a console message) are raised on the main thread before the scene's script phases,
	// in the order they arrived. Dispose stops the server and frees it.
	public sealed class NetServer : IDisposable
	{
		private IntPtr m_Native;
		private ulong m_Starts;

		public event Action<uint, byte[]> DataReceived;
		public event Action<uint> ClientConnected;
		public event Action<uint> ClientDisconnected;
		public event Action<string> ConsoleMessage;

		public NetServer()
		{
			m_Native = InternalCalls.Net_Server_Constructor();
		}

		// Starts listening on the port (0: one the system picks). While running, only the events'
		// receiver is renewed.
		public void Start(int port)
		{
			ulong value = ++m_Starts;
			NativeObjectRecord.With(this, receiver => InternalCalls.Net_Server_Start(m_Native, port, value, receiver));
		}

		// Ends the network thread and closes every connection; returns at once.
		public void Stop()
		{
			InternalCalls.Net_Server_Stop(m_Native);
		}

		// The text's UTF-8 bytes to every client but excludedClientID (0 leaves none out).
		public void SendStringToAllClients(string text, uint excludedClientID = 0, bool reliable = true)
		{
			NativeString native = NativeString.New(text ?? string.Empty);
			try { InternalCalls.Net_Server_SendStringToAllClients(m_Native, native, excludedClientID, reliable); }
			finally { native.Free(); }
		}

		// The bytes to every client, reliably.
		public void SendBufferToAllClients(byte[] data)
		{
			NativeBytes.With(data, array => InternalCalls.Net_Server_SendBufferToAllClients(m_Native, array));
		}

		// The client's "address:port"; empty when no connected client has the id.
		public string GetClientDescription(uint clientID)
		{
			return InternalCalls.Net_Server_GetClientDescription(m_Native, clientID).Take() ?? string.Empty;
		}

		public void Dispose()
		{
			if (m_Native == IntPtr.Zero)
				return;
			InternalCalls.Net_Server_Destructor(m_Native);
			m_Native = IntPtr.Zero;
		}

		// Called by the engine on the main thread.
		private void OnDataReceivedInternal(ulong value, uint clientID, byte[] data)
		{
			DataReceived?.Invoke(clientID, data ?? new byte[0]);
		}

		private void OnClientConnectedInternal(ulong value, uint clientID)
		{
			ClientConnected?.Invoke(clientID);
		}

		private void OnClientDisconnectedInternal(ulong value, uint clientID)
		{
			ClientDisconnected?.Invoke(clientID);
		}

		private void OnConsoleMessageInternal(ulong value, string message)
		{
			ConsoleMessage?.Invoke(message);
		}
	}

	// The host's record of a managed object as native calls take it: a GC handle and a type slot.
	// The native side takes a handle of its own, so this one is freed when the call returns.
	internal static class NativeObjectRecord
	{
		public static void With(object target, Action<IntPtr> call)
		{
			GCHandle handle = GCHandle.Alloc(target);
			IntPtr record = Marshal.AllocHGlobal(2 * IntPtr.Size);
			try
			{
				Marshal.WriteIntPtr(record, 0, GCHandle.ToIntPtr(handle));
				Marshal.WriteIntPtr(record, IntPtr.Size, IntPtr.Zero);
				call(record);
			}
			finally
			{
				Marshal.FreeHGlobal(record);
				handle.Free();
			}
		}
	}

	// A byte array lent to a native call without a copy: pinned for the call's length.
	internal static class NativeBytes
	{
		public static void With(byte[] data, Action<NativeArray> call)
		{
			if (data == null || data.Length == 0)
			{
				call(new NativeArray());
				return;
			}
			GCHandle pin = GCHandle.Alloc(data, GCHandleType.Pinned);
			try
			{
				NativeArray array = new NativeArray { Elements = pin.AddrOfPinnedObject(), Length = data.Length };
				call(array);
			}
			finally
			{
				pin.Free();
			}
		}
	}
}
